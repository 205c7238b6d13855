// SPDX-License-Identifier: Apache-2.0
// Layouts are built from what uic compiled: building one loads neither Qt's .ui loader nor a
// Qt Designer plugin into the process.

#include "screens/toolkit/CompiledLayouts.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// The files of this process's mappings that are Qt's .ui loader or a Designer plugin.
std::string uiLoadingMapped() {
    std::ifstream maps("/proc/self/maps");
    std::string line, found;
    while (std::getline(maps, line)) {
        if (line.find("/plugins/designer/") != std::string::npos ||
            line.find("libQt6UiTools") != std::string::npos)
            found += line + "\n";
    }
    return found;
}

TEST(CompiledLayoutsTest, BuildsALayoutWithItsWidgetsAndNoUiLoader) {
    QWidget parent;
    QString error;
    QWidget* layout =
        CompiledLayouts::build(QStringLiteral(":/toolkit-tests/FirstDemo.ui"), &parent, &error);
    ASSERT_NE(layout, nullptr) << error.toStdString();
    EXPECT_EQ(layout->parent(), &parent);
    EXPECT_EQ(layout->objectName(), "FirstDemo");
    EXPECT_EQ(uiLoadingMapped(), "");
}

}  // namespace
