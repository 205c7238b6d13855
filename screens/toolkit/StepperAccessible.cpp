// SPDX-License-Identifier: Apache-2.0
#include "screens/toolkit/StepperAccessible.h"

// Answers a screen reader from the Stepper it wraps and keeps no value of its own. Reads go to the
// widget's getters; setting a value and the increase and decrease actions end in
// Stepper::stepBy(), so clamping and the change notice are those of a tap.
StepperAccessible::StepperAccessible(Stepper* stepper)
    : QAccessibleWidget(stepper, QAccessible::SpinBox) {}

Stepper* StepperAccessible::stepper() const { return static_cast<Stepper*>(widget()); }

QString StepperAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value) return stepper()->valueText();
    return QAccessibleWidget::text(t);
}

void* StepperAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The value interface is a second base class with its own address inside the object, so the
    // cast has to happen before the pointer becomes void*.
    if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QVariant StepperAccessible::currentValue() const { return stepper()->value(); }

void StepperAccessible::setCurrentValue(const QVariant& value) {
    bool ok = false;
    const double wanted = value.toDouble(&ok);
    // Turns the wanted value into a delta for stepBy(): 7 wanted while 4 is set gives 3. A variant
    // that does not convert to a number changes nothing.
    if (ok && stepper()->isEnabled()) stepper()->stepBy(wanted - stepper()->value());
}

QVariant StepperAccessible::maximumValue() const { return stepper()->maximumValue(); }

QVariant StepperAccessible::minimumValue() const { return stepper()->minimumValue(); }

QVariant StepperAccessible::minimumStepSize() const { return stepper()->stepValue(); }

QStringList StepperAccessible::actionNames() const {
    return {QAccessibleActionInterface::increaseAction(),
            QAccessibleActionInterface::decreaseAction()};
}

void StepperAccessible::doAction(const QString& actionName) {
    if (!stepper()->isEnabled()) return;
    if (actionName == QAccessibleActionInterface::increaseAction())
        stepper()->stepBy(stepper()->stepValue());
    else if (actionName == QAccessibleActionInterface::decreaseAction())
        stepper()->stepBy(-stepper()->stepValue());
}
