// SPDX-License-Identifier: Apache-2.0
#pragma once
// A segmented control as a screen reader sees it: a list of page tabs, one per segment, named by
// its title; the selected one is checked and selected, and has the focus while the control does.

#include "screens/toolkit/SegmentedControl.h"

#include <QAbstractButton>
#include <QAccessibleWidget>

class SegmentedControlAccessible : public QAccessibleWidget {
public:
    explicit SegmentedControlAccessible(SegmentedControl* control);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* focusChild() const override;

private:
    SegmentedControl* control() const;
};

class SegmentAccessible : public QAccessibleWidget {
public:
    explicit SegmentAccessible(QAbstractButton* segment);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

private:
    QAbstractButton* segment() const;
    SegmentedControl* control() const;
};
