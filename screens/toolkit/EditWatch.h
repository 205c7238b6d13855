// SPDX-License-Identifier: Apache-2.0
#pragma once
// Tells when the user changes one of a screen's inputs: typing in a field (not in a search field,
// one with a clear button), flipping a switch, stepping a stepper, choosing a date or a row of a
// picker. What the screen's code sets does not count.

#include <functional>

class QWidget;

namespace editwatch {

// Calls `edited` on every such change of an input inside `screen` as it is now.
void watch(QWidget* screen, const std::function<void()>& edited);

}  // namespace editwatch
