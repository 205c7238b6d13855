// SPDX-License-Identifier: Apache-2.0
#include "screens/toolkit/SegmentedControlAccessible.h"

// Presents the control and its buttons to assistive technology as a tab list with tabs. The
// control's interface finds its children through segmentButton(), and each segment's interface
// finds the control through the button's parent. Neither stores any state: selection and focus are
// read from the widgets at each query, and a press goes back through the button's click.
SegmentedControlAccessible::SegmentedControlAccessible(SegmentedControl* control)
    : QAccessibleWidget(control, QAccessible::PageTabList) {}

SegmentedControl* SegmentedControlAccessible::control() const {
    return static_cast<SegmentedControl*>(widget());
}

int SegmentedControlAccessible::childCount() const { return control()->numberOfSegments(); }

QAccessibleInterface* SegmentedControlAccessible::child(int index) const {
    QAbstractButton* segment = control()->segmentButton(index);
    return segment ? QAccessible::queryAccessibleInterface(segment) : nullptr;
}

int SegmentedControlAccessible::indexOfChild(const QAccessibleInterface* child) const {
    for (int i = 0; i < childCount(); ++i) {
        // Compares the underlying button rather than the interface pointer; a null or foreign
        // child ends in -1.
        if (child && child->object() == control()->segmentButton(i)) return i;
    }
    return -1;
}

QAccessibleInterface* SegmentedControlAccessible::focusChild() const {
    if (!control()->hasFocus()) return nullptr;
    // With no segment selected the index is -1, for which child() finds no button and returns
    // nullptr.
    return child(control()->selectedSegmentIndex());
}

SegmentAccessible::SegmentAccessible(QAbstractButton* segment)
    : QAccessibleWidget(segment, QAccessible::PageTab) {}

QAbstractButton* SegmentAccessible::segment() const {
    return static_cast<QAbstractButton*>(widget());
}

SegmentedControl* SegmentAccessible::control() const {
    // Gives nullptr when the button's parent is not a segmented control, so callers must check it.
    return qobject_cast<SegmentedControl*>(segment()->parentWidget());
}

QString SegmentAccessible::text(QAccessible::Text t) const {
    // An accessible name set on the button takes precedence over its title.
    if (t == QAccessible::Name && segment()->accessibleName().isEmpty()) return segment()->text();
    return QAccessibleWidget::text(t);
}

QAccessible::State SegmentAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    SegmentedControl* owner = control();
    const bool selected = segment()->isChecked();
    state.selectable = true;
    state.checkable = true;
    state.checked = selected;
    state.selected = selected;
    // The control is the one Tab stop; its selected segment has the focus while it does.
    state.focusable = owner && owner->focusPolicy() != Qt::NoFocus;
    // The button itself has no focus, so the base class's value is replaced: focused needs both
    // this segment's selection and the control's focus.
    state.focused = selected && owner && owner->hasFocus();
    return state;
}

QStringList SegmentAccessible::actionNames() const {
    // Only pressing is offered, and doAction() ignores other names and disabled segments.
    return {QAccessibleActionInterface::pressAction()};
}

// click() passes through the button group, whose idClicked makes the control emit valueChanged().
void SegmentAccessible::doAction(const QString& actionName) {
    // As a tap: the control tells its screen.
    if (actionName == QAccessibleActionInterface::pressAction() && segment()->isEnabled())
        segment()->click();
}
