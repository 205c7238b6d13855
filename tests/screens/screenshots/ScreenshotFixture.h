// SPDX-License-Identifier: Apache-2.0
#pragma once
// One screenshot scenario: a fresh configuration folder, the application storyboard in a window,
// the backend that CENTRO_BACKEND_URL names (a centro-server with demo data), and save() to write
// what the window shows as <CENTRO_SCREENSHOT_DIR>/<name>.png.
//
// Add a screen by adding a TEST_F in a new file of this folder:
//
//   TEST_F(ScreenshotFixture, ClientsList) {
//     signInAsDemoManager();
//     driver().tapRow("menuTableView", {0, 0});
//     save("clients-list");
//   }

#include "screens/toolkit/Storyboard.h"
#include "tests/screens/ScreenDriver.h"
#include "tests/support/ScratchConfigHome.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QImage>

#include <optional>

class ScreenshotFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("CENTRO_BACKEND_URL"))
            << "run me through scripts/screenshots";
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("CENTRO_SCREENSHOT_DIR"));
        storyboard = Storyboard::load(QStringLiteral(":/layouts/Main.storyboard"));
        ASSERT_TRUE(storyboard);
        window.setRootViewController(storyboard->instantiateInitialViewController());
        driver_.emplace(window);
    }

    ScreenDriver& driver() { return *driver_; }

    static QString demoEmail() { return qEnvironmentVariable("CENTRO_DEMO_EMAIL"); }
    static QString demoPassword() { return qEnvironmentVariable("CENTRO_DEMO_PASSWORD"); }

    // From the login screen to the main menu as the demo manager.
    void signInAsDemoManager() {
        driver().type("usernameField", demoEmail());
        driver().type("passwordField", demoPassword());
        driver().tap("loginButton");
        ASSERT_FALSE(driver().alert()) << "the demo manager could not sign in";
    }

    // Writes the window as it is now; fails the scenario when it cannot.
    void save(const QString& name) {
        QApplication::processEvents();
        const QDir folder(qEnvironmentVariable("CENTRO_SCREENSHOT_DIR"));
        ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
        const QString path = folder.filePath(name + QStringLiteral(".png"));
        EXPECT_TRUE(window.grab().toImage().save(path)) << path.toStdString();
    }

    ScratchConfigHome configHome;
    std::shared_ptr<Storyboard> storyboard;
    Window window;

private:
    std::optional<ScreenDriver> driver_;
};
