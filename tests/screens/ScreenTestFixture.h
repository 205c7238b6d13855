#pragma once
// What a screen test starts from: its own loopback test backend (the request frame talks to it),
// its own configuration folder (so its stored session is nobody else's), the application's
// storyboard and a window with a driver.
//
//   class LoginScreenTest : public ScreenTestFixture {};
//   TEST_F(LoginScreenTest, ...) {
//     backend.on("POST", "/api/credenciales/login").reply(200, R"({"idUsuario": 7})");
//     openInitialScene();
//     driver().type("usernameField", "ana@example.com");
//     ...
//   }

#include "model/Credentials.h"
#include "model/StoredSession.h"
#include "screens/toolkit/NavigationController.h"
#include "screens/toolkit/Storyboard.h"
#include "tests/screens/ScreenDriver.h"
#include "tests/support/ScratchConfigHome.h"
#include "tests/support/TestBackend.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

class ScreenTestFixture : public ::testing::Test {
public:
    static std::shared_ptr<Storyboard> storyboard() {
        static const std::shared_ptr<Storyboard> loaded =
            Storyboard::load(QStringLiteral(":/layouts/Main.storyboard"));
        return loaded;
    }

    // Stores a session as a sign-in would have.
    static void storeSession(std::int64_t idUsuario, const std::string& email,
                             const std::string& password) {
        StoredSession::write(*Credentials::make(idUsuario, email, password));
    }

protected:
    ScreenTestFixture() { backend.useAsBackend(); }

    // The storyboard's initial scene (the login screen in its navigation stack).
    void openInitialScene() { open(storyboard()->instantiateInitialViewController()); }

    // A scene of the storyboard at the bottom of a navigation stack of its own.
    ViewController* openScene(const QString& identifier) {
        ViewController* screen = storyboard()->instantiateViewController(identifier);
        EXPECT_TRUE(screen) << storyboard()->unavailableReason(identifier).toStdString();
        if (!screen) return nullptr;
        open(new NavigationController(screen));
        return screen;
    }

    ScreenDriver& driver() { return *driver_; }

    TestBackend backend;
    ScratchConfigHome configHome;
    Window window;

private:
    void open(ViewController* root) {
        window.setRootViewController(root);
        driver_.emplace(window);
    }

    std::optional<ScreenDriver> driver_;
};
