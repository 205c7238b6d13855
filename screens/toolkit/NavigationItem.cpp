// SPDX-License-Identifier: Apache-2.0
#include "screens/toolkit/NavigationItem.h"

// Each setter stores its value and emits changed() without comparing, so setting an equal value
// signals too. An empty optional clears a bar button.
void NavigationItem::setTitle(const QString& title) {
    title_ = title;
    emit changed();
}

void NavigationItem::setRightBarButtonItem(std::optional<BarButtonItem> item) {
    right_ = std::move(item);
    emit changed();
}

void NavigationItem::setLeftBarButtonItem(std::optional<BarButtonItem> item) {
    left_ = std::move(item);
    emit changed();
}

void NavigationItem::setHidesBackButton(bool hides, bool) {
    hidesBackButton_ = hides;
    emit changed();
}
