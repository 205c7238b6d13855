// SPDX-License-Identifier: Apache-2.0
#pragma once
// A screen as a screen reader sees it. An alert is an alert named by its title and described by
// its message; a screen presented over another (the month popup) is a modal dialog named by its
// title (its navigation title, else its layout's heading) and described by its layout's subtitle;
// any other screen is a panel named likewise (the navigation stack holding screens is an unnamed
// panel around them).

#include "screens/toolkit/ViewController.h"

#include <QAccessibleWidget>

class ScreenAccessible : public QAccessibleWidget {
public:
    explicit ScreenAccessible(ViewController* screen) : QAccessibleWidget(screen) {}

    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;

private:
    ViewController* screen() const { return static_cast<ViewController*>(widget()); }
    bool isDialog() const;
};
