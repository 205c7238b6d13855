// SPDX-License-Identifier: Apache-2.0
#pragma once
// Where Tab goes, as Qt's own focus chain decides it, within one part of a window.

class QWidget;

namespace focuschain {

// Whether Tab may stop at the widget.
bool takesTabFocus(const QWidget* widget, const QWidget* window);
// The next (or previous) widget after `from` in the focus chain that lies in `scope` and takes
// Tab; nullptr when there is none but `from` itself.
QWidget* nextInScope(QWidget* from, const QWidget* scope, bool next);
// The first Tab stop inside `scope`; nullptr when it has none.
QWidget* firstInScope(QWidget* scope);

}  // namespace focuschain
