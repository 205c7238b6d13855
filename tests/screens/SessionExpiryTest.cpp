// SPDX-License-Identifier: Apache-2.0
// A session the backend no longer knows: an answer 401 on any screen after the sign-in takes the
// manager back to the login screen, whatever was open, with the alert that says why. A backend
// that gives no token is spoken to as before.

#include "screens/controllers/ClientsListControllers.h"
#include "screens/controllers/EquipmentDetailsViewController.h"
#include "screens/controllers/LoginViewController.h"
#include "screens/controllers/MainMenuViewController.h"
#include "screens/controllers/ReservationViewController.h"
#include "tests/screens/ClientListsTestSupport.h"
#include "tests/screens/ScreenTestFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTest>

namespace {

using namespace client_lists_test;
using ::testing::ElementsAre;

class SessionExpiryTest : public ScreenTestFixture {
protected:
    SessionExpiryTest() {
        backend.on("GET", "/api/centros/usuario/7").reply(200, centerJson(3).dump());
    }

    void signIn(const char* answer) {
        backend.on("POST", "/api/credenciales/login").reply(200, answer);
        openInitialScene();
        driver().type("usernameField", "ana@centro.es");
        driver().type("passwordField", "secreto");
        driver().tap("loginButton");
        ASSERT_TRUE(driver().topScreenAs<MainMenuViewController>());
    }

    // Waits for the alert that comes once the refused screen event has returned.
    std::optional<AlertContent> awaitAlert() {
        if (!QTest::qWaitFor([&] { return driver().alert().has_value(); }, 5000)) return {};
        return driver().alert();
    }

    void expectBackOnTheLoginScreenWithItsFieldsAsTheyWere() {
        const auto alert = awaitAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title, "Error");
        EXPECT_EQ(alert->message, "Su sesión ha caducado. Inicie sesión de nuevo.");
        EXPECT_EQ(alert->button, "Cerrar");
        EXPECT_EQ(driver().alertCount(), 1);
        EXPECT_EQ(window.presentedViewControllers().size(), 1);  // the alert alone
        EXPECT_EQ(driver().navigationDepth(), 1);
        driver().closeAlert();
        ASSERT_TRUE(driver().topScreenAs<LoginViewController>());
        EXPECT_EQ(driver().text("usernameField"), "ana@centro.es");
        EXPECT_EQ(driver().text("passwordField"), "secreto");
        // The dead token is forgotten; the rest of the session stays to fill the form.
        EXPECT_EQ(StoredSession::token(), "");
        const CredentialsRef session = StoredSession::read();
        ASSERT_TRUE(session);
        EXPECT_EQ(session->idUsuario, 7);
        EXPECT_EQ(session->email, "ana@centro.es");
    }
};

TEST_F(SessionExpiryTest, A401OnAListTakesTheManagerBackToTheLoginScreen) {
    backend.on("GET", "/api/abonados/centro/3").reply(401, R"({"error": "no session"})");
    signIn(R"({"idUsuario": 7, "token": "sesion-de-ana"})");
    driver().tapRow("menuTableView", {0, 0});

    // The centre lookup after the sign-in and both requests of the list went out in the
    // session, its header after the others.
    const auto requests = backend.requests();
    ASSERT_EQ(requests.size(), 4u);
    for (const std::size_t index : {1u, 2u, 3u}) {
        EXPECT_THAT(requests[index].headerNames(), ElementsAre("Host", "Content-Type", "idUsuario",
                                                               "Authorization", "Accept-Encoding"));
        EXPECT_EQ(requests[index].header("Authorization"), "Bearer sesion-de-ana");
    }
    expectBackOnTheLoginScreenWithItsFieldsAsTheyWere();

    // Signing in again starts a new session, which the next screens use.
    backend.on("GET", "/api/abonados/centro/3").reply(200, "[]");
    backend.on("POST", "/api/credenciales/login")
        .reply(200, R"({"idUsuario": 7, "token": "sesion-nueva"})");
    driver().tap("loginButton");
    ASSERT_TRUE(driver().topScreenAs<MainMenuViewController>());
    driver().tapRow("menuTableView", {0, 0});
    ASSERT_TRUE(driver().topScreenAs<ClientsListControllers>());
    EXPECT_EQ(backend.requests().back().header("Authorization"), "Bearer sesion-nueva");
    QCoreApplication::processEvents();
    EXPECT_FALSE(driver().alert());
}

TEST_F(SessionExpiryTest, AScreenPresentedOverTheStackIsClosedOnTheWayBack) {
    backend.on("GET", "/api/equipamiento/centro/3")
        .reply(200, json::array({equipmentJson(5)}).dump());
    // The reservation screen, presented over the item's details, loads the centre's clients.
    backend.on("GET", "/api/abonados/centro/3").reply(401);
    signIn(R"({"idUsuario": 7, "token": "sesion-de-ana"})");
    driver().tapRow("menuTableView", {0, 1});
    driver().tapRow("tableView", {0, 0});
    ASSERT_TRUE(driver().topScreenAs<EquipmentDetailsViewController>());
    driver().tapRightBarButton();
    ASSERT_EQ(backend.requests().back().path, "/api/abonados/centro/3");

    expectBackOnTheLoginScreenWithItsFieldsAsTheyWere();
    EXPECT_TRUE(window.presentedViewControllers().isEmpty());
}

TEST_F(SessionExpiryTest, ABackendThatGivesNoTokenIsSpokenToAsBefore) {
    backend.on("GET", "/api/abonados/centro/3")
        .reply(200, json::array({clientJson(1, "Ruiz")}).dump());
    signIn(R"({"idUsuario": 7})");
    driver().tapRow("menuTableView", {0, 0});
    ASSERT_TRUE(driver().topScreenAs<ClientsListControllers>());
    const auto requests = backend.requests();
    ASSERT_EQ(requests.size(), 4u);
    for (const std::size_t index : {1u, 2u, 3u}) {
        EXPECT_THAT(requests[index].headerNames(),
                    ElementsAre("Host", "Content-Type", "idUsuario", "Accept-Encoding"));
    }
    QCoreApplication::processEvents();
    EXPECT_FALSE(driver().alert());
}

TEST_F(SessionExpiryTest, AWrongPasswordIsNoEndOfSession) {
    backend.on("POST", "/api/credenciales/login").reply(401, R"({"error": "wrong"})");
    openInitialScene();
    driver().type("usernameField", "ana@centro.es");
    driver().type("passwordField", "mala");
    driver().tap("loginButton");
    QCoreApplication::processEvents();
    const auto alert = driver().alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message, "No se ha podido autenticar en el sistema");
    EXPECT_EQ(driver().alertCount(), 1);
}

}  // namespace
