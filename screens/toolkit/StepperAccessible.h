// SPDX-License-Identifier: Apache-2.0
#pragma once
// A stepper as a screen reader sees it: a spin box with its value (also as text), minimum, maximum
// and step; setting the value or the increase and decrease actions change it as a tap does.

#include "screens/toolkit/Stepper.h"

#include <QAccessibleWidget>

class StepperAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit StepperAccessible(Stepper* stepper);

    // The minus and plus buttons are the spin box's own parts, not children of their own.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

private:
    Stepper* stepper() const;
};
