// SPDX-License-Identifier: Apache-2.0
#pragma once
// A switch as a screen reader sees it: a check box named by its label, checked while on; the
// toggle action flips it as a tap does.

#include "screens/toolkit/Switch.h"

#include <QAccessibleWidget>

class SwitchAccessible : public QAccessibleWidget {
public:
    explicit SwitchAccessible(Switch* control)
        : QAccessibleWidget(control, QAccessible::CheckBox) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = control()->isOn();
        return state;
    }
    QStringList actionNames() const override {
        return {QAccessibleActionInterface::toggleAction()};
    }
    void doAction(const QString& actionName) override {
        if (actionName == QAccessibleActionInterface::toggleAction() && control()->isEnabled())
            control()->click();
    }

private:
    Switch* control() const { return static_cast<Switch*>(widget()); }
};
