// SPDX-License-Identifier: Apache-2.0
// main() of the screen test programs: one QApplication on the offscreen platform, prepared as the
// application's own is, then every test.

#include "screens/toolkit/Application.h"

#include <gtest/gtest.h>
#include <QApplication>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    Application::prepare(application);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
