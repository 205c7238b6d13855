// SPDX-License-Identifier: Apache-2.0
#pragma once
// Draws TableView rows: grey section headers, and cells with a main text and a smaller detail
// text under it, separated by a thin line.

#include <QStyledItemDelegate>

class TableViewItemDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
