// SPDX-License-Identifier: Apache-2.0
#pragma once
// A date picker as a screen reader sees it: a spin box whose value is the text it shows (the date,
// or the date and time), not a number; read-only (not disabled) when it cannot be changed.

#include "screens/toolkit/DatePicker.h"

#include <QAccessibleWidget>

class DatePickerAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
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

private:
    DatePicker* picker() const;
};
