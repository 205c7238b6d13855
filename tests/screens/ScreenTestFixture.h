// SPDX-License-Identifier: Apache-2.0
#pragma once
// What a screen test starts from: its own loopback test backend (the request frame talks to it),
// its own configuration folder (so its stored session is nobody else's), the application's
// storyboard and a window with a driver, and the checks of what reached the backend.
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
#include "services/RequestTimeout.h"
#include "tests/screens/ScreenDriver.h"
#include "tests/support/ScratchConfigHome.h"
#include "tests/support/TestBackend.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Shortens the request timeout while it lives, so that a backend holding its answer past the
// timeout (as a paused server does) costs a test little time.
class ShortRequestTimeout {
public:
    explicit ShortRequestTimeout(
        std::chrono::milliseconds timeout = std::chrono::milliseconds(250)) {
        setStandardRequestTimeout(timeout);
    }
    ~ShortRequestTimeout() { setStandardRequestTimeout(std::chrono::seconds(30)); }
    ShortRequestTimeout(const ShortRequestTimeout&) = delete;
    ShortRequestTimeout& operator=(const ShortRequestTimeout&) = delete;
};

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

    // Whether the stored session holds this user, e-mail address and password.
    static ::testing::AssertionResult storedSessionIs(std::int64_t idUsuario,
                                                      const std::string& email,
                                                      const std::string& password) {
        const CredentialsRef session = StoredSession::read();
        if (!session) return ::testing::AssertionFailure() << "no session";
        if (session->idUsuario == idUsuario && session->email == email &&
            session->password == password)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "session " << session->idUsuario << " "
                                             << session->email << " [" << session->password << "]";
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

    // The requests that arrived from the index `from` on, as "METHOD path".
    std::vector<std::string> requestLines(std::size_t from = 0) const {
        std::vector<std::string> lines;
        const auto requests = backend.requests();
        for (std::size_t i = from; i < requests.size(); ++i)
            lines.push_back(requests[i].method + " " + requests[i].path);
        return lines;
    }

    // The Idempotency-Key of every request sent with this method and path, in arrival order
    // ("" for one without).
    std::vector<std::string> keysSent(const std::string& method, const std::string& path) const {
        std::vector<std::string> keys;
        for (const RecordedRequest& request : backend.requests()) {
            if (request.method == method && request.path == path)
                keys.push_back(request.header("Idempotency-Key").value_or(""));
        }
        return keys;
    }

    // Checks the last request sent with this method and path: the acting user in its idUsuario
    // header (no such header when `user` is empty) and a JSON body equal to `body`, member order
    // aside (no body at all when `body` is null).
    void expectSent(const std::string& method, const std::string& path,
                    std::optional<std::int64_t> user, const nlohmann::json& body = nullptr) const {
        SCOPED_TRACE(method + " " + path);
        const auto requests = backend.requests();
        const auto sent =
            std::find_if(requests.rbegin(), requests.rend(), [&](const RecordedRequest& request) {
                return request.method == method && request.path == path;
            });
        ASSERT_NE(sent, requests.rend()) << "not sent";
        if (user) {
            EXPECT_EQ(sent->header("idUsuario"), std::to_string(*user));
        } else {
            EXPECT_FALSE(sent->header("idUsuario"));
        }
        if (body.is_null()) {
            EXPECT_EQ(sent->body, "");
        } else {
            EXPECT_EQ(nlohmann::json::parse(sent->body, nullptr, false), body) << sent->body;
        }
    }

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
