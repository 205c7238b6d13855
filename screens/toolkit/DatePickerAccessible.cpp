// SPDX-License-Identifier: Apache-2.0
#include "screens/toolkit/DatePickerAccessible.h"

#include <QLineEdit>

#include <algorithm>

// Presents the picker to Qt's accessibility layer by forwarding each query to the live widget or
// to its inner line edit, keeping no copy of text, caret or selection. Value queries read the
// picker's text, and the text interface works on the line edit's characters, with offsets that
// start at 0 and end just past the last one wanted. Geometry is worked out from font metrics, and
// hit testing is built on that same geometry.
DatePickerAccessible::DatePickerAccessible(DatePicker* picker)
    : QAccessibleWidget(picker, QAccessible::SpinBox) {}

DatePicker* DatePickerAccessible::picker() const { return static_cast<DatePicker*>(widget()); }

QLineEdit* DatePickerAccessible::field() const { return picker()->editor(); }

QString DatePickerAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value) return picker()->text();
    return QAccessibleWidget::text(t);
}

QAccessible::State DatePickerAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = picker()->isReadOnly();
    state.editable = !state.readOnly;
    return state;
}

void* DatePickerAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The cast must name the exact base: with several bases each interface lies at its own
    // address, and a void pointer loses that adjustment.
    if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QVariant DatePickerAccessible::currentValue() const { return picker()->text(); }

void DatePickerAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    // A line edit has at most one selection, so any index but 0 leaves the empty range 0 to 0.
    if (selectionIndex != 0 || !field()->hasSelectedText()) return;
    *startOffset = field()->selectionStart();
    *endOffset = *startOffset + field()->selectionLength();
}

int DatePickerAccessible::selectionCount() const { return field()->hasSelectedText() ? 1 : 0; }

void DatePickerAccessible::addSelection(int startOffset, int endOffset) {
    // With room for one selection only, adding one replaces what was selected.
    setSelection(0, startOffset, endOffset);
}

void DatePickerAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0) field()->deselect();
}

void DatePickerAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    // The field wants a start and a length: offsets 3 to 5 become start 3, length 2.
    if (selectionIndex == 0) field()->setSelection(startOffset, endOffset - startOffset);
}

int DatePickerAccessible::cursorPosition() const { return field()->cursorPosition(); }

void DatePickerAccessible::setCursorPosition(int position) { field()->setCursorPosition(position); }

QString DatePickerAccessible::text(int startOffset, int endOffset) const {
    return field()->text().mid(startOffset, endOffset - startOffset);
}

int DatePickerAccessible::characterCount() const {
    return static_cast<int>(field()->text().size());
}

QRect DatePickerAccessible::characterRect(int offset) const {
    const QString shown = field()->text();
    // The caret may stand at the text's length, but no character lies there, so that offset gets
    // an empty rectangle.
    if (offset < 0 || offset >= shown.size()) return {};
    // Where the field draws its text: inside its margins and the 2 pixels Qt keeps free, aligned
    // as the picker says.
    const QFontMetrics metrics(field()->font());
    const QRect area =
        field()->contentsRect().marginsRemoved(field()->textMargins()).adjusted(2, 0, -2, 0);
    const int width = metrics.horizontalAdvance(shown);
    int left = area.left();
    if (field()->alignment() & Qt::AlignRight) left = area.right() - width;
    // For example, 60 pixels of text in an area 100 wide begin 20 pixels from its left edge.
    if (field()->alignment() & Qt::AlignHCenter) left = area.left() + (area.width() - width) / 2;
    // The width of the text before the character gives its left edge.
    const int x = left + metrics.horizontalAdvance(shown.left(offset));
    const QRect local(x, area.top() + (area.height() - metrics.height()) / 2,
                      metrics.horizontalAdvance(shown.at(offset)), metrics.height());
    return QRect(field()->mapToGlobal(local.topLeft()), local.size());
}

int DatePickerAccessible::offsetAtPoint(const QPoint& point) const {
    for (int offset = 0; offset < characterCount(); ++offset) {
        // Testing the rectangles characterRect reports keeps both answers in agreement; a point
        // beside the text gives -1.
        if (characterRect(offset).contains(point)) return offset;
    }
    return -1;
}

void DatePickerAccessible::scrollToSubstring(int, int) {}  // the whole date is always shown

QString DatePickerAccessible::attributes(int, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}
