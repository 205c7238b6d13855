// SPDX-License-Identifier: Apache-2.0
#pragma once
// A date picker as a screen reader sees it: a spin box whose value is the text it shows (the date,
// or the date and time), not a number, and whose text is that text too, with the caret and the
// selected part, read from the field inside (which Qt itself keeps out of a reader's sight);
// read-only (not disabled) when it cannot be changed. The picker announces each change of its text.

#include "screens/toolkit/DatePicker.h"

#include <QAccessibleWidget>

class QLineEdit;

class DatePickerAccessible : public QAccessibleWidget,
                             public QAccessibleValueInterface,
                             public QAccessibleTextInterface {
public:
    explicit DatePickerAccessible(DatePicker* picker);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return {}; }
    QVariant minimumValue() const override { return {}; }
    QVariant minimumStepSize() const override { return {}; }

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

private:
    DatePicker* picker() const;
    QLineEdit* field() const;
};
