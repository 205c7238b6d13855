// SPDX-License-Identifier: Apache-2.0
#pragma once
// The flat item model behind TableView: header rows and cell rows, read from the table on demand.

#include <QAbstractListModel>

class TableView;

class TableViewModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { DetailTextRole = Qt::UserRole + 1, IsHeaderRole };

    explicit TableViewModel(TableView& table);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void beginReload() { beginResetModel(); }
    void endReload() { endResetModel(); }

private:
    TableView& table_;
};
