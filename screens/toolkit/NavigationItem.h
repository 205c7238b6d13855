// SPDX-License-Identifier: Apache-2.0
#pragma once
// What a screen shows in the navigation bar while it is on top: its title, the bar buttons and
// whether the back button is hidden. The bar follows every change at once.

#include "screens/toolkit/BarButtonItem.h"

#include <QObject>
#include <QString>

#include <optional>

class NavigationItem : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    QString title() const { return title_; }
    void setTitle(const QString& title);

    const std::optional<BarButtonItem>& rightBarButtonItem() const { return right_; }
    void setRightBarButtonItem(std::optional<BarButtonItem> item);
    // A left button takes the place of the back button.
    const std::optional<BarButtonItem>& leftBarButtonItem() const { return left_; }
    void setLeftBarButtonItem(std::optional<BarButtonItem> item);

    bool hidesBackButton() const { return hidesBackButton_; }
    void setHidesBackButton(bool hides, bool animated);

signals:
    void changed();

private:
    QString title_;
    std::optional<BarButtonItem> right_;
    std::optional<BarButtonItem> left_;
    bool hidesBackButton_ = false;
};
