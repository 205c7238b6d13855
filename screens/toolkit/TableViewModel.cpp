// SPDX-License-Identifier: Apache-2.0
#include "screens/toolkit/TableViewModel.h"

#include "screens/toolkit/TableView.h"

// Answers the view's questions about rows from the table's state and holds no rows itself. Each
// query settles first whether the row is a header; only a cell's text goes on to the index path
// and the table's cached content.
TableViewModel::TableViewModel(TableView& table) : QAbstractListModel(&table), table_(table) {}

int TableViewModel::rowCount(const QModelIndex& parent) const {
    // The list is flat: no row has children.
    return parent.isValid() ? 0 : table_.modelRowCount();
}

QVariant TableViewModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= table_.modelRowCount()) return {};
    const int modelRow = index.row();
    if (table_.isHeaderRow(modelRow)) {
        switch (role) {
            case Qt::DisplayRole: return table_.sections_[table_.sectionOfModelRow(modelRow)].title;
            case IsHeaderRole: return true;
            default: return {};
        }
    }
    if (role != Qt::DisplayRole && role != DetailTextRole && role != IsHeaderRole) return {};
    // Answered before any content is fetched, so asking for a row's kind, as sizing does, reads no
    // cell.
    if (role == IsHeaderRole) return false;
    const auto indexPath = table_.indexPathForModelRow(modelRow);
    if (!indexPath) return {};
    const TableViewCellContent& content = table_.cachedContent(*indexPath, modelRow);
    return role == Qt::DisplayRole ? content.text : content.detailText;
}

Qt::ItemFlags TableViewModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    // A header is not enabled, so that the keyboard passes over it.
    if (table_.isHeaderRow(index.row())) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
