// SPDX-License-Identifier: Apache-2.0
#pragma once
// The application's looks: the phone-sized window and one light style sheet for every screen.

#include <QSize>
#include <QString>

class QApplication;

namespace Appearance {
QSize phoneSize();
QString styleSheet();
// Sets the font, palette and style sheet on the application.
void apply(QApplication& application);
}  // namespace Appearance
