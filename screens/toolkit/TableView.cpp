// SPDX-License-Identifier: Apache-2.0
#include "screens/toolkit/TableView.h"

#include "screens/toolkit/TableViewDataSource.h"
#include "screens/toolkit/TableViewItemDelegate.h"
#include "screens/toolkit/TableViewModel.h"

#include <QAccessible>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Cells read so far are kept until this many, then dropped all at once; the rows on screen are
// read again on the next paint.
constexpr int kContentCacheLimit = 4096;
}  // namespace

TableView::TableView(QWidget* parent)
    : QTreeView(parent), model_(new TableViewModel(*this)), emptyLabel_(new QLabel(viewport())) {
    setModel(model_);
    setItemDelegate(new TableViewItemDelegate(this));
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(false);  // headers are lower than cells
    // Rows are never selected; the current index alone marks the row the keyboard is on.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    header()->setStretchLastSection(true);
    connect(this, &QAbstractItemView::clicked, this, &TableView::rowClicked);

    emptyLabel_->setObjectName(QStringLiteral("emptyTableText"));
    emptyLabel_->setAlignment(Qt::AlignCenter);
    emptyLabel_->setWordWrap(true);
    // The layout sits on the viewport, so the text keeps its place at the top of the row area and
    // wraps anew when the table is resized.
    auto* emptyLayout = new QVBoxLayout(viewport());
    emptyLayout->setContentsMargins(24, 48, 24, 24);
    emptyLayout->addWidget(emptyLabel_, 0, Qt::AlignTop);
    emptyLabel_->hide();
}

TableView::~TableView() = default;

// Stores the pointer only. Section and row counts stay as they were until reloadData(), so call
// that after changing the source.
void TableView::setDataSource(TableViewDataSource* dataSource) { dataSource_ = dataSource; }

void TableView::setDelegate(TableViewDelegate* delegate) { delegate_ = delegate; }

void TableView::setRowHeight(int height) {
    // Heights of zero or less are ignored, and an unchanged one does not cost a new layout.
    if (height <= 0 || height == rowHeight_) return;
    rowHeight_ = height;
    scheduleDelayedItemsLayout();
}

// Reads titles and row counts between beginReload() and endReload(); cell texts are fetched later,
// by cachedContent(). Headers and cells share one run of model rows, and a section with a title
// takes one extra row. Section A with 2 rows, an untitled one with 3 and section B with 1 start at
// model rows 0, 3 and 6, which makes 8 in all.
void TableView::reloadData() {
    // The keyboard's row stays where it was (the row opened, when coming back from it).
    const std::optional<IndexPath> current =
        currentIndex().isValid() ? indexPathForModelRow(currentIndex().row()) : std::nullopt;
    model_->beginReload();
    sections_.clear();
    // The cache is keyed by model row, and the same number may mean another cell after the reload.
    contentCache_.clear();
    modelRowCount_ = 0;
    if (dataSource_) {
        // A negative count from the data source is taken as zero, here and for the rows below.
        const int count = std::max(0, dataSource_->numberOfSections(*this));
        sections_.reserve(static_cast<std::size_t>(count));
        for (int s = 0; s < count; ++s) {
            Section section;
            section.title = dataSource_->titleForHeaderInSection(*this, s);
            section.rows = std::max(0, dataSource_->numberOfRowsInSection(*this, s));
            section.firstModelRow = modelRowCount_;
            modelRowCount_ += section.rows + (section.title.isEmpty() ? 0 : 1);
            sections_.push_back(std::move(section));
        }
    }
    model_->endReload();
    showEmptyText();
    // The row was saved as section and row, so it is found again even if a header above came or
    // went. When it no longer exists, no current row is set. The delegate is not called for this.
    if (const auto row = current ? modelRowFor(*current) : std::nullopt)
        setCurrentIndex(model_->index(*row));
}

void TableView::setEmptyText(const QString& text) {
    emptyText_ = text;
    emptyLabel_->setText(text);
    showEmptyText();
}

void TableView::showEmptyText() {
    // Rows are counted with headers, so a titled section without cells already keeps the text
    // hidden.
    emptyLabel_->setVisible(modelRowCount_ == 0 && !emptyText_.isEmpty());
}

TableViewCell* TableView::dequeueReusableCell(const QString& identifier) {
    // One cell per identifier is kept and handed out again and again. A caller must not hold on to
    // it past the next request for that identifier; cachedContent() copies the texts out at once
    // for this reason.
    auto& cell = reusableCells_[identifier];
    if (!cell) cell = std::make_unique<TableViewCell>(identifier);
    cell->prepareForReuse();
    return cell.get();
}

int TableView::numberOfSections() const { return static_cast<int>(sections_.size()); }

int TableView::numberOfRowsInSection(int section) const {
    if (section < 0 || section >= numberOfSections()) return 0;
    return sections_[static_cast<std::size_t>(section)].rows;
}

QString TableView::headerTitle(int section) const {
    if (section < 0 || section >= numberOfSections()) return {};
    return sections_[static_cast<std::size_t>(section)].title;
}

// Returns a copy, which stays good when the cache is cleared. A path outside the table gives empty
// content.
TableViewCellContent TableView::contentForRowAt(const IndexPath& indexPath) {
    const auto modelRow = modelRowFor(indexPath);
    if (!modelRow) return {};
    return cachedContent(indexPath, *modelRow);
}

std::optional<int> TableView::modelRowFor(const IndexPath& indexPath) const {
    if (indexPath.section < 0 || indexPath.section >= numberOfSections()) return std::nullopt;
    const Section& section = sections_[static_cast<std::size_t>(indexPath.section)];
    if (indexPath.row < 0 || indexPath.row >= section.rows) return std::nullopt;
    // With sections starting at 0, 3 and 6 and a title on the third, section 2 row 0 is model row
    // 6 + 1 + 0 = 7.
    return section.firstModelRow + (section.title.isEmpty() ? 0 : 1) + indexPath.row;
}

std::optional<IndexPath> TableView::indexPathForModelRow(int modelRow) const {
    if (modelRow < 0 || modelRow >= modelRowCount_) return std::nullopt;
    const int s = sectionOfModelRow(modelRow);
    const Section& section = sections_[static_cast<std::size_t>(s)];
    // The reverse of modelRowFor(): model row 7 in a titled section starting at 6 gives row 0, and
    // model row 6 gives -1, the header.
    const int row = modelRow - section.firstModelRow - (section.title.isEmpty() ? 0 : 1);
    if (row < 0) return std::nullopt;  // the header row
    return IndexPath{s, row};
}

void TableView::scrollToRow(const IndexPath& indexPath) {
    if (const auto modelRow = modelRowFor(indexPath)) scrollTo(model_->index(*modelRow));
}

QRect TableView::rectForRow(const IndexPath& indexPath) const {
    const auto modelRow = modelRowFor(indexPath);
    return modelRow ? visualRect(model_->index(*modelRow)) : QRect();
}

// The model row has to exist: there is no range check here, and the section lookup relies on it.
bool TableView::isHeaderRow(int modelRow) const {
    const Section& section = sections_[static_cast<std::size_t>(sectionOfModelRow(modelRow))];
    return !section.title.isEmpty() && modelRow == section.firstModelRow;
}

int TableView::sectionOfModelRow(int modelRow) const {
    // The last section starting at or before the row. A section with neither title nor rows starts
    // where the next one does; upper_bound passes over it to the section that holds the row.
    auto it = std::upper_bound(sections_.begin(), sections_.end(), modelRow,
                               [](int row, const Section& s) { return row < s.firstModelRow; });
    // With sections starting at 0, 3, 3 and 6, model row 3 makes upper_bound stop at index 3, so
    // the result is 2, the section that holds the row, and not the empty section 1.
    return static_cast<int>(std::distance(sections_.begin(), it)) - 1;
}

const TableViewCellContent& TableView::cachedContent(const IndexPath& indexPath, int modelRow) {
    auto found = contentCache_.constFind(modelRow);
    if (found != contentCache_.constEnd()) return *found;
    // Cleared before the new entry goes in, so the reference returned below points to an entry
    // that is still there. Use that reference before the next call, which may change the cache.
    if (contentCache_.size() >= kContentCacheLimit) contentCache_.clear();
    TableViewCellContent content;
    if (dataSource_) {
        // A null cell is allowed. Its empty content is cached like any other, so the source is not
        // asked again until the cache is cleared.
        if (TableViewCell* cell = dataSource_->cellForRowAt(*this, indexPath)) {
            content.text = cell->textLabel()->text();
            content.detailText = cell->detailTextLabel()->text();
        }
    }
    return *contentCache_.emplace(modelRow, std::move(content));
}

void TableView::activateRow(const IndexPath& indexPath) {
    const auto modelRow = modelRowFor(indexPath);
    if (!modelRow) return;
    // The row becomes current before the delegate runs, so a reloadData() called from the delegate
    // finds it and keeps it.
    setCurrentIndex(model_->index(*modelRow));
    if (delegate_) delegate_->didSelectRowAt(*this, indexPath);
}

void TableView::rowClicked(const QModelIndex& index) {
    if (!index.isValid()) return;
    // A click on a header has no index path and ends here.
    if (const auto indexPath = indexPathForModelRow(index.row())) activateRow(*indexPath);
}

void TableView::keyPressEvent(QKeyEvent* event) {
    // The Enter key of the number pad comes with KeypadModifier, so that one is masked out. Return
    // with Shift or Ctrl goes on to the tree view.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        // Without a current row, row() is -1 and there is no index path. That case and a current
        // header row fall through to the tree view.
        if (const auto indexPath = indexPathForModelRow(currentIndex().row());
            indexPath && currentIndex().isValid()) {
            event->accept();
            activateRow(*indexPath);
            return;
        }
    }
    QTreeView::keyPressEvent(event);
}

void TableView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // Past the tree view's own handling on purpose: it tells a screen reader the row's place in
    // Qt's tree interface, while the table's interface has one child per model row.
    QAbstractItemView::currentChanged(current, previous);  // NOLINT(bugprone-parent-virtual-call)
    viewport()->update();
    // Only a table with the focus reports the row, so restoring it during a reload elsewhere does
    // not pull a screen reader over. The child number is the model row, headers counted.
    if (current.isValid() && hasFocus()) {
        QAccessibleEvent event(this, QAccessible::Focus);
        event.setChild(current.row());
        QAccessible::updateAccessibility(&event);
    }
}
