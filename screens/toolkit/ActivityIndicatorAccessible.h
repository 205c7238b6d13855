// SPDX-License-Identifier: Apache-2.0
#pragma once
// An activity indicator as a screen reader sees it: a busy indicator (a progress bar without a
// value), in the busy state while it turns.

#include "screens/toolkit/ActivityIndicator.h"

#include <QAccessibleWidget>

class ActivityIndicatorAccessible : public QAccessibleWidget {
public:
    explicit ActivityIndicatorAccessible(ActivityIndicator* indicator)
        : QAccessibleWidget(indicator, QAccessible::ProgressBar) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.busy = static_cast<ActivityIndicator*>(widget())->isAnimating();
        return state;
    }
};
