// SPDX-License-Identifier: Apache-2.0
#include "screens/toolkit/FocusChain.h"

#include <QWidget>

namespace focuschain {

// Walks Qt's focus chain from a widget to the nearest Tab stop inside a scope. The chain is a
// ring, so a search that finds nothing ends on returning to its start.
bool takesTabFocus(const QWidget* widget, const QWidget* window) {
    return (widget->focusPolicy() & Qt::TabFocus) && widget->isVisibleTo(window) &&
           widget->isEnabled() && !widget->focusProxy();
}

QWidget* nextInScope(QWidget* from, const QWidget* scope, bool next) {
    const QWidget* window = scope->window();
    for (QWidget* candidate = next ? from->nextInFocusChain() : from->previousInFocusChain();
         candidate != from;
         candidate = next ? candidate->nextInFocusChain() : candidate->previousInFocusChain()) {
        // A widget is not its own ancestor, so the scope itself is never returned.
        if (scope->isAncestorOf(candidate) && takesTabFocus(candidate, window)) return candidate;
    }
    return nullptr;
}

QWidget* firstInScope(QWidget* scope) { return nextInScope(scope, scope, true); }

}  // namespace focuschain
