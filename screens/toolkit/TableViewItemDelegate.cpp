// SPDX-License-Identifier: Apache-2.0
#include "screens/toolkit/TableViewItemDelegate.h"

#include "screens/toolkit/TableView.h"
#include "screens/toolkit/TableViewModel.h"

#include <QPainter>

namespace {
// Paints a table row in one of two shapes, chosen by the model's header flag, and tells the view
// how tall each shape is. Header rows have a fixed height; cell rows take theirs from the owning
// table, so sizing never needs a cell's text. Painting does read the texts, and the two-line
// layout is worked out from the height of the row.
constexpr int kHorizontalInset = 16;
constexpr int kHeaderHeight = 30;
const QColor kCurrentRowTint(0xe5, 0xf0, 0xff);
const QColor kFocusFrame(0x00, 0x60, 0xdf);

QFont scaledFont(const QFont& base, double factor, bool bold = false) {
    QFont font = base;
    // A font sized in pixels reports a point size of -1; it keeps its size and takes only the
    // weight.
    if (font.pointSizeF() > 0) font.setPointSizeF(font.pointSizeF() * factor);
    font.setBold(bold);
    return font;
}
}  // namespace

void TableViewItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    painter->save();
    const QRect r = option.rect;
    const bool header = index.data(TableViewModel::IsHeaderRole).toBool();
    const QString text = index.data(Qt::DisplayRole).toString();
    if (header) {
        painter->fillRect(r, QColor(0xf2, 0xf2, 0xf7));
        painter->setPen(QColor(0x6d, 0x6d, 0x72));
        painter->setFont(scaledFont(option.font, 0.9, true));
        painter->drawText(r.adjusted(kHorizontalInset, 0, -kHorizontalInset, 0),
                          Qt::AlignLeft | Qt::AlignVCenter, text);
        // This branch returns early, so it has to balance the save() itself.
        painter->restore();
        return;
    }
    // The keyboard's current row, while the table has the focus: tinted, and framed in a blue
    // that stands out at least 3:1 from both the tint and the white rows.
    const bool current = option.state.testFlag(QStyle::State_HasFocus);
    painter->fillRect(r, current ? kCurrentRowTint : QColor(Qt::white));
    if (current) {
        // The 2 pixel pen is centred on its path, so insetting by 1 keeps the whole frame inside
        // the row.
        painter->setPen(QPen(kFocusFrame, 2));
        painter->drawRect(QRectF(r).adjusted(1, 1, -1, -1));
    }
    const QString detail = index.data(TableViewModel::DetailTextRole).toString();
    const QRect textArea = r.adjusted(kHorizontalInset, 0, -kHorizontalInset, 0);
    const QFont mainFont = scaledFont(option.font, 1.05);
    painter->setFont(mainFont);
    painter->setPen(QColor(0x1c, 0x1c, 0x1e));
    const QFontMetrics metrics(mainFont);
    if (detail.isEmpty()) {
        painter->drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter,
                          metrics.elidedText(text, Qt::ElideRight, textArea.width()));
    } else {
        // In a row 58 high starting at 0, the main text gets 23 pixels, 8 to 30, and the detail
        // text 19 pixels, 32 to 50.
        const QRect top(textArea.left(), textArea.top() + 8, textArea.width(),
                        textArea.height() / 2 - 6);
        painter->drawText(top, Qt::AlignLeft | Qt::AlignVCenter,
                          metrics.elidedText(text, Qt::ElideRight, top.width()));
        const QFont detailFont = scaledFont(option.font, 0.88);
        painter->setFont(detailFont);
        painter->setPen(QColor(0x8e, 0x8e, 0x93));
        const QRect bottom(textArea.left(), top.bottom() + 2, textArea.width(),
                           textArea.bottom() - top.bottom() - 8);
        painter->drawText(
            bottom, Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetrics(detailFont).elidedText(detail, Qt::ElideRight, bottom.width()));
    }
    painter->setPen(QColor(0xd1, 0xd1, 0xd6));
    painter->drawLine(r.left() + kHorizontalInset, r.bottom(), r.right(), r.bottom());
    painter->restore();
}

QSize TableViewItemDelegate::sizeHint(const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
    // Without a laid out width the hint falls back to 300.
    const int width = option.rect.width() > 0 ? option.rect.width() : 300;
    if (index.data(TableViewModel::IsHeaderRole).toBool()) return {width, kHeaderHeight};
    // The row height comes from the parent; with a parent of another type it is 58, the table's
    // own default.
    const auto* table = qobject_cast<const TableView*>(parent());
    return {width, table ? table->rowHeight() : 58};
}
