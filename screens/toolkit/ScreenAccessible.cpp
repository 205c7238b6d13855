// SPDX-License-Identifier: Apache-2.0
#include "screens/toolkit/ScreenAccessible.h"

#include "screens/toolkit/AlertController.h"
#include "screens/toolkit/NavigationController.h"
#include "screens/toolkit/NavigationItem.h"

#include <QLabel>

namespace {

// The text of the first label of the layout drawn in this style ("heading", "subtitle").
QString labelInRole(const QWidget* screen, const char* role) {
    for (const QLabel* label : screen->findChildren<QLabel*>()) {
        // A label without this property yields an empty string and so does not match.
        if (label->property("role").toString() == QLatin1String(role)) return label->text();
    }
    return {};
}

}  // namespace

bool ScreenAccessible::isDialog() const { return screen()->presentingViewController() != nullptr; }

QAccessible::Role ScreenAccessible::role() const {
    // Tested before isDialog(), because a presented alert would otherwise be reported as a plain
    // dialog.
    if (qobject_cast<AlertController*>(screen())) return QAccessible::AlertMessage;
    if (isDialog()) return QAccessible::Dialog;
    return QAccessible::Pane;
}

QAccessible::State ScreenAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    if (isDialog()) state.modal = true;
    return state;
}

QString ScreenAccessible::text(QAccessible::Text t) const {
    QString own = QAccessibleWidget::text(t);
    // A text the base class already supplies wins, and kinds other than name and description are
    // passed through unchanged.
    if (!own.isEmpty() || (t != QAccessible::Name && t != QAccessible::Description)) return own;
    const bool name = t == QAccessible::Name;
    if (auto* alert = qobject_cast<AlertController*>(screen()))
        return name ? alert->title() : alert->message();
    const ViewController* shown = screen();
    // Returns the empty text, so that the stack does not repeat the name of the screen inside it.
    if (!isDialog() && qobject_cast<const NavigationController*>(shown)) return own;
    if (auto* navigation = qobject_cast<const NavigationController*>(shown)) {
        // A presented stack speaks for its top screen; while it is empty, it is asked for its own
        // title and labels.
        if (navigation->topViewController()) shown = navigation->topViewController();
    }
    // Only the name can come from the navigation title; a description goes straight to the
    // subtitle label.
    if (name && !shown->navigationItem()->title().isEmpty())
        return shown->navigationItem()->title();
    return labelInRole(shown, name ? "heading" : "subtitle");
}
