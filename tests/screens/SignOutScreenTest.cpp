// SPDX-License-Identifier: Apache-2.0
// Signing out ends the session on the backend: "Cerrar" on the main menu, once "¿Cerrar sesión?"
// is confirmed, and leaving the centre form a manager without a centre signed in to, send the
// logout with the stored token before it is forgotten; a backend that cannot be reached or no
// longer knew the session leaves it forgotten all the same. Escape on the menu, Return on the
// question and its "Cancelar" sign nobody out.

#include "screens/controllers/LoginViewController.h"
#include "screens/controllers/MainMenuViewController.h"
#include "screens/controllers/UserAccountCreationViewController.h"
#include "tests/screens/ScreenTestFixture.h"
#include "tests/support/WireSamples.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

namespace {

class SignOutScreenTest : public ScreenTestFixture {
protected:
    SignOutScreenTest() {
        backend.on("POST", "/api/credenciales/login")
            .reply(200, R"({"idUsuario": 7, "token": "sesion-de-ana"})");
        backend.on("GET", "/api/centros/usuario/7").reply(200, samples::centerJson(3).dump());
        backend.on("POST", "/api/credenciales/logout").reply(200, "{}");
    }

    void signIn() {
        openInitialScene();
        driver().type("usernameField", "ana@centro.es");
        driver().type("passwordField", "secreto");
        driver().tap("loginButton");
    }

    // The first request from `from` on is the logout, with the stored session.
    void expectLogoutSent(std::size_t from) {
        const auto requests = backend.requests();
        ASSERT_GT(requests.size(), from);
        const RecordedRequest& logout = requests[from];
        EXPECT_EQ(logout.method + " " + logout.path, "POST /api/credenciales/logout");
        EXPECT_EQ(logout.header("idUsuario"), "7");
        EXPECT_EQ(logout.header("Authorization"), "Bearer sesion-de-ana");
        EXPECT_EQ(logout.body, "{}");
    }

    // The token is forgotten, the rest of the session stays to fill the login form, and the
    // login screen is back with nothing over it.
    void expectSignedOut() {
        EXPECT_EQ(StoredSession::token(), "");
        EXPECT_EQ(StoredSession::read()->token, "");
        EXPECT_TRUE(storedSessionIs(7, "ana@centro.es", "secreto"));
        // Whatever the logout was answered, no alert follows once the events are handled.
        QApplication::processEvents();
        EXPECT_FALSE(driver().alert());
        ASSERT_TRUE(driver().topScreenAs<LoginViewController>());
        EXPECT_EQ(driver().navigationDepth(), 1);
        EXPECT_EQ(driver().text("usernameField"), "ana@centro.es");
    }
};

TEST_F(SignOutScreenTest, CerrarAsksAndOnlyTheConfirmationSendsTheLogoutThenForgetsTheToken) {
    signIn();
    ASSERT_TRUE(driver().topScreenAs<MainMenuViewController>());
    ASSERT_EQ(StoredSession::token(), "sesion-de-ana");
    const std::size_t before = backend.requests().size();
    driver().tapLeftBarButton();
    ASSERT_TRUE(driver().alert());
    EXPECT_EQ(driver().alert()->title, "¿Cerrar sesión?");
    driver().tapAlertButton(QStringLiteral("Cerrar sesión"));
    expectLogoutSent(before);
    EXPECT_EQ(backend.requests().size(), before + 1);
    expectSignedOut();
}

TEST_F(SignOutScreenTest, EscapeOnTheMenuAndCancelOrReturnOnTheQuestionKeepTheSession) {
    const struct {
        const char* way;
        std::function<void(ScreenDriver&)> leave;
    } ways[] = {
        {"Escape on the menu", [](ScreenDriver& driver) { driver.pressKey(Qt::Key_Escape); }},
        {"Cancelar",
         [](ScreenDriver& driver) {
             driver.tapLeftBarButton();
             driver.tapAlertButton(QStringLiteral("Cancelar"));
         }},
        {"Return on the question",
         [](ScreenDriver& driver) {
             driver.tapLeftBarButton();
             driver.pressKey(Qt::Key_Return);
         }},
        {"Escape on the question",
         [](ScreenDriver& driver) {
             driver.tapLeftBarButton();
             driver.pressKey(Qt::Key_Escape);
         }},
    };
    signIn();
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        ASSERT_TRUE(driver().topScreenAs<MainMenuViewController>());
        const std::size_t before = backend.requests().size();
        way.leave(driver());
        QApplication::processEvents();
        EXPECT_FALSE(driver().alert());
        EXPECT_TRUE(driver().topScreenAs<MainMenuViewController>());
        EXPECT_EQ(backend.requests().size(), before);
        EXPECT_EQ(StoredSession::token(), "sesion-de-ana");
    }
}

TEST_F(SignOutScreenTest, ABackendThatCannotBeReachedOrKnowsNoSuchSessionStillForgetsIt) {
    const struct {
        const char* what;
        std::function<void(TestBackend&)> logoutAnswer;
        bool unreachable;
    } cases[] = {
        {"session already ended",
         [](TestBackend& b) { b.on("POST", "/api/credenciales/logout").reply(401); }, false},
        {"connection closed",
         [](TestBackend& b) { b.on("POST", "/api/credenciales/logout").closeWithoutAnswer(); },
         false},
        {"server error",
         [](TestBackend& b) { b.on("POST", "/api/credenciales/logout").reply(503); }, false},
        {"nothing listening", [](TestBackend&) {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        backend.useAsBackend();
        c.logoutAnswer(backend);
        signIn();
        ASSERT_TRUE(driver().topScreenAs<MainMenuViewController>());
        const std::size_t before = backend.requests().size();
        if (c.unreachable) {
            // A port that was listening a moment ago and is closed now.
            std::optional<TestBackend> gone;
            gone.emplace();
            const std::string url = gone->url();
            gone.reset();
            ::setenv("CENTRO_BACKEND_URL", url.c_str(), 1);
        }
        driver().tapLeftBarButton();
        driver().tapAlertButton(QStringLiteral("Cerrar sesión"));
        if (c.unreachable) {
            EXPECT_EQ(backend.requests().size(), before);
        } else {
            // A closed connection may be sent once more on a fresh one (TestBackend.h).
            expectLogoutSent(before);
        }
        expectSignedOut();
        backend.useAsBackend();
        backend.on("POST", "/api/credenciales/logout").reply(200, "{}");
    }
}

TEST_F(SignOutScreenTest, AManagerWithoutACenterWhoLeavesTheCenterFormSignsOut) {
    backend.on("GET", "/api/centros/usuario/7").reply(404);
    signIn();
    ASSERT_TRUE(driver().topScreenAs<UserAccountCreationViewController>());
    const std::size_t before = backend.requests().size();
    driver().tapLeftBarButton();  // Cancelar
    expectLogoutSent(before);
    EXPECT_EQ(backend.requests().size(), before + 1);
    expectSignedOut();
}

}  // namespace
