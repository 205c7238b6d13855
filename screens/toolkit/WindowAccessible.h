// SPDX-License-Identifier: Apache-2.0
#pragma once
// The application's window as a screen reader sees it: a frame named by the screen on top and
// the window's own title ("Abonados — Centro").

#include "screens/toolkit/Window.h"

#include <QAccessibleWidget>

class WindowAccessible : public QAccessibleWidget {
public:
    explicit WindowAccessible(Window* window) : QAccessibleWidget(window, QAccessible::Window) {}

    QAccessible::Role role() const override { return QAccessible::Window; }
    QString text(QAccessible::Text t) const override;
};
