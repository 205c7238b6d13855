// SPDX-License-Identifier: Apache-2.0
#include "screens/toolkit/WindowAccessible.h"

#include "screens/toolkit/NavigationItem.h"
#include "screens/toolkit/ViewController.h"

// Names the window for assistive tools by joining the visible screen's title and the window title,
// leaving out whichever is empty. Other kinds of text come from QAccessibleWidget.
QString WindowAccessible::text(QAccessible::Text t) const {
    if (t != QAccessible::Name) return QAccessibleWidget::text(t);
    // The constructor accepts only a Window, so this cast holds.
    const auto* window = static_cast<Window*>(widget());
    const ViewController* top = window->visibleViewController();
    QStringList parts;
    if (top && !top->navigationItem()->title().isEmpty()) parts << top->navigationItem()->title();
    if (!window->windowTitle().isEmpty()) parts << window->windowTitle();
    return parts.join(QStringLiteral(" — "));
}
