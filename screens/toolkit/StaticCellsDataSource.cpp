// SPDX-License-Identifier: Apache-2.0
#include "screens/toolkit/StaticCellsDataSource.h"

#include "screens/toolkit/TableView.h"
#include "screens/toolkit/ViewController.h"

// Feeds a table from the fixed sections and cells held in sections_, and runs a cell's transition
// when its row is selected. Both filling a row and selecting one look the entry up through cell(),
// which turns an index outside the data into nullptr.
int StaticCellsDataSource::numberOfSections(TableView&) {
    return static_cast<int>(sections_.size());
}

int StaticCellsDataSource::numberOfRowsInSection(TableView&, int section) {
    // The range is checked while the index is still signed; a negative one cast to size_t would
    // become huge.
    if (section < 0 || section >= static_cast<int>(sections_.size())) return 0;
    return static_cast<int>(sections_[static_cast<std::size_t>(section)].cells.size());
}

QString StaticCellsDataSource::titleForHeaderInSection(TableView&, int section) {
    if (section < 0 || section >= static_cast<int>(sections_.size())) return {};
    return sections_[static_cast<std::size_t>(section)].header;
}

TableViewCell* StaticCellsDataSource::cellForRowAt(TableView& tableView,
                                                   const IndexPath& indexPath) {
    TableViewCell* tableCell = tableView.dequeueReusableCell(QStringLiteral("staticCell"));
    if (const StoryboardStaticCell* entry = cell(indexPath)) {
        // Both labels are written even when a text is empty, so a reused cell does not keep an
        // earlier row's text.
        tableCell->textLabel()->setText(entry->text);
        tableCell->detailTextLabel()->setText(entry->detailText);
    }
    return tableCell;
}

void StaticCellsDataSource::didSelectRowAt(TableView& tableView, const IndexPath& indexPath) {
    const StoryboardStaticCell* entry = cell(indexPath);
    // An empty destination marks a cell that leads nowhere, so selecting it does nothing. The
    // table is passed along as the sender.
    if (entry && !entry->segue.destination.isEmpty()) owner_.runSegue(entry->segue, &tableView);
}

// The pointer leads into sections_, so it must not be kept across a change to them. In a section
// of three cells, rows 0 to 2 are found and row 3 gives nullptr.
const StoryboardStaticCell* StaticCellsDataSource::cell(const IndexPath& indexPath) const {
    if (indexPath.section < 0 || indexPath.section >= static_cast<int>(sections_.size()))
        return nullptr;
    const auto& cells = sections_[static_cast<std::size_t>(indexPath.section)].cells;
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(cells.size())) return nullptr;
    return &cells[static_cast<std::size_t>(indexPath.row)];
}
