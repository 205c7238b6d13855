// SPDX-License-Identifier: Apache-2.0
#include "screens/toolkit/DatePickerAccessible.h"

DatePickerAccessible::DatePickerAccessible(DatePicker* picker)
    : QAccessibleWidget(picker, QAccessible::SpinBox) {}

DatePicker* DatePickerAccessible::picker() const { return static_cast<DatePicker*>(widget()); }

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
    if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QVariant DatePickerAccessible::currentValue() const { return picker()->text(); }
