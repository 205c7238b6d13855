// SPDX-License-Identifier: Apache-2.0
// The login screen and the main menu: pre-filling, the emptiness check, sign-in against the
// backend, the stored session, and the way back from the menu.

#include "platform/KeyValueStore.h"
#include "screens/controllers/LoginViewController.h"
#include "screens/controllers/MainMenuViewController.h"
#include "tests/screens/ScreenTestFixture.h"
#include "tests/support/WireSamples.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace {

using ::testing::ElementsAre;

// Signs in, starts anew and leaves the menu through the screen driver while a scripted backend
// answers, then checks the requests sent, the alert, the stored session and the top screen. A
// successful sign-in looks up the user's centre straight after the credentials, so the constructor
// scripts that lookup, and a test that needs another answer scripts the same path again. Backend
// and stored session have to be prepared before a scene opens, because the login fields and the
// menu's label take their text from the session at that point.
class LoginScreenTest : public ScreenTestFixture {
protected:
    // After a sign-in the manager's centre is looked up; these managers have one.
    LoginScreenTest() {
        // These are the two idUsuario values that the successful sign-ins below answer with. A
        // test that signs in as another user has to script that user's lookup itself.
        for (const char* user : {"7", "8"}) {
            backend.on("GET", std::string("/api/centros/usuario/") + user)
                .reply(200, R"({"idCentro": 3, "idGestor": )" + std::string(user) +
                                R"(, "nombreCentro": "Sol", "tipoCentro": "Gimnasio",
                                   "direccion": "Calle Sol 2", "ciudad": "Madrid",
                                   "provincia": "Madrid", "pais": "España",
                                   "codigoPostal": "28013", "privado": true,
                                   "numeroTelefono": "910000000",
                                   "emailContacto": "info@sol.es"})");
        }
    }

    // Several tests call this repeatedly on one screen and count on typing to replace what a field
    // held, not to add to it.
    void signIn(const QString& email, const QString& password) {
        driver().type("usernameField", email);
        driver().type("passwordField", password);
        driver().tap("loginButton");
    }

    // A stopped indicator that is still visible counts as spinning, so false means stopped and
    // hidden. It is also false when the screen has no such indicator.
    bool indicatorSpinning() {
        auto* indicator = driver().widget<ActivityIndicator>("activityIndicator");
        return indicator && (indicator->isAnimating() || indicator->isVisible());
    }
};

TEST_F(LoginScreenTest, WithoutASessionTheFieldsAreEmptyAndTheMenuShowsTheAddressTyped) {
    backend.on("POST", "/api/credenciales/login")
        .reply(200, R"({"idUsuario": 7, "email": "ana@centro.es"})");
    openInitialScene();
    ASSERT_TRUE(driver().topScreenAs<LoginViewController>());
    EXPECT_EQ(driver().text("usernameField"), "");
    EXPECT_EQ(driver().text("passwordField"), "");
    auto* password = driver().widget<QLineEdit>("passwordField");
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);

    signIn("ana@centro.es", "secreto");

    // Fixes the order and the number of requests: the lookup needs the user id that the sign-in's
    // answer brings.
    EXPECT_THAT(requestLines(),
                ElementsAre("POST /api/credenciales/login", "GET /api/centros/usuario/7"));
    // No user id is expected with the sign-in, as none is known yet; the lookup below goes out
    // with the 7 from the answer.
    expectSent("POST", "/api/credenciales/login", std::nullopt,
               Forms::credentials("ana@centro.es", "secreto"));
    expectSent("GET", "/api/centros/usuario/7", 7);

    ASSERT_TRUE(driver().topScreenAs<MainMenuViewController>());
    EXPECT_EQ(driver().text("usernameLabel"), "ana@centro.es");
    EXPECT_FALSE(driver().backButtonVisible());
    // The menu lies on top of the login screen, which stays below it and is what closing the menu
    // returns to.
    EXPECT_EQ(driver().navigationDepth(), 2);
    EXPECT_TRUE(storedSessionIs(7, "ana@centro.es", "secreto"));
}

TEST_F(LoginScreenTest, AStoredSessionFillsBothFieldsAndNothingIsSentBeforeTheTap) {
    // Stored before the scene opens, because the screen fills its fields as it loads. User 42
    // needs no scripted lookup: nothing is sent here.
    storeSession(42, "luis@centro.es", "clave");
    openInitialScene();
    EXPECT_EQ(driver().text("usernameField"), "luis@centro.es");
    EXPECT_EQ(driver().text("passwordField"), "clave");
    EXPECT_TRUE(backend.requests().empty());
    EXPECT_FALSE(driver().alert());
}

TEST_F(LoginScreenTest, AnEmptyFieldShowsTheCredentialsAlertAndSendsNothing) {
    // One field missing, then the other, then both: the alert is the same for the three.
    const struct {
        const char* email;
        const char* password;
    } cases[] = {{"ana@centro.es", ""}, {"", "secreto"}, {"", ""}};
    openInitialScene();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.email) + "/" + c.password);
        signIn(c.email, c.password);
        ASSERT_TRUE(isErrorAlert(driver().alert(), "Por favor, revise sus credenciales", "Cerrar"));
        // The three cases share one login screen, so the alert has to go before the next one types
        // and taps.
        driver().closeAlert();
        EXPECT_FALSE(indicatorSpinning());
        EXPECT_TRUE(driver().topScreenAs<LoginViewController>());
    }
    // Stands after the loop and so covers all three attempts at once.
    EXPECT_TRUE(backend.requests().empty());
}

TEST_F(LoginScreenTest, AUserNameOfOneBlankIsSentAsTyped) {
    backend.on("POST", "/api/credenciales/login").reply(401);
    openInitialScene();
    // A blank is not empty: the emptiness check does not trim, so the request goes out and its
    // JSON carries the single space. The 401 ends the attempt there.
    signIn(" ", "x");
    const auto requests = backend.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(requests[0].body)["email"], " ");
}

TEST_F(LoginScreenTest, AnyFailedSignInShowsTheAuthenticationAlertAndChangesNothing) {
    // Two of these answer with status 200, which is not enough for a sign-in: the body must also
    // be JSON and hold an idUsuario.
    const struct {
        const char* what;
        std::function<void(TestBackend::Script)> answer;
    } failures[] = {
        {"refused", [](TestBackend::Script s) { s.reply(401, R"({"error": "no"})"); }},
        {"server error", [](TestBackend::Script s) { s.reply(500); }},
        {"not JSON", [](TestBackend::Script s) { s.reply(200, "hola"); }},
        {"no idUsuario",
         [](TestBackend::Script s) { s.reply(200, R"({"email": "ana@centro.es"})"); }},
        {"connection closed", [](TestBackend::Script s) { s.closeWithoutAnswer(); }},
    };
    // The stored user differs from the one typed below, so a failed attempt that overwrote the
    // session would show in the last check of the loop.
    storeSession(42, "luis@centro.es", "clave");
    openInitialScene();
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.what);
        failure.answer(backend.on("POST", "/api/credenciales/login"));
        signIn("ana@centro.es", "mala");
        ASSERT_TRUE(
            isErrorAlert(driver().alert(), "No se ha podido autenticar en el sistema", "Cerrar"));
        // One alert for each attempt, also when the connection closes without an answer.
        EXPECT_EQ(driver().alertCount(), 1);
        driver().closeAlert();
        EXPECT_TRUE(driver().topScreenAs<LoginViewController>());
        EXPECT_EQ(driver().text("usernameField"), "ana@centro.es");
        EXPECT_EQ(driver().text("passwordField"), "mala");
        EXPECT_FALSE(indicatorSpinning());
        EXPECT_TRUE(storedSessionIs(42, "luis@centro.es", "clave"));
    }
}

TEST_F(LoginScreenTest, TooManyFailedSignInsHaveTheirOwnAlert) {
    backend.on("POST", "/api/credenciales/login").reply(429, R"({"error": "too many"})");
    openInitialScene();
    signIn("ana@centro.es", "secreto");
    const auto alert = driver().alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "Error");
    EXPECT_EQ(alert->message, "Demasiados intentos. Inténtelo de nuevo en unos minutos.");
    EXPECT_EQ(alert->button, "Cerrar");
    driver().closeAlert();
    EXPECT_TRUE(driver().topScreenAs<LoginViewController>());
    // Nothing was stored before this attempt, so a session found here could only come from the
    // refused sign-in.
    EXPECT_FALSE(StoredSession::isStored());
}

TEST_F(LoginScreenTest, TheSignInsTokenIsStoredWithTheSession) {
    backend.on("POST", "/api/credenciales/login")
        .reply(200, R"({"idUsuario": 7, "token": "sesion-de-ana"})");
    openInitialScene();
    signIn("ana@centro.es", "secreto");
    ASSERT_TRUE(driver().topScreenAs<MainMenuViewController>());
    // The token can be read by itself or as part of the whole session; both have to give the one
    // from the answer.
    EXPECT_EQ(StoredSession::token(), "sesion-de-ana");
    EXPECT_EQ(StoredSession::read()->token, "sesion-de-ana");
}

TEST_F(LoginScreenTest, SigningInAsAnotherUserReplacesTheSessionTheMenuAndTheNextStart) {
    storeSession(42, "luis@centro.es", "clave");
    // The answer holds no address, so the one in the menu and in the stored session is the one
    // typed.
    backend.on("POST", "/api/credenciales/login").reply(200, R"({"idUsuario": 8})");
    openInitialScene();
    signIn("eva@centro.es", "nueva");
    EXPECT_EQ(driver().text("usernameLabel"), "eva@centro.es");
    EXPECT_EQ(StoredSession::read()->idUsuario, 8);
    // The next start of the application: a new login screen.
    openInitialScene();
    // The new login screen shows user 8's address and password, not those of user 42 stored at the
    // beginning.
    EXPECT_EQ(driver().text("usernameField"), "eva@centro.es");
    EXPECT_EQ(driver().text("passwordField"), "nueva");
}

TEST_F(LoginScreenTest, ACenterLookupThatFailsOtherwiseStillOpensTheMenu) {
    backend.on("POST", "/api/credenciales/login").reply(200, R"({"idUsuario": 7})");
    const struct {
        const char* what;
        std::function<void(TestBackend::Script)> answer;
    } failures[] = {
        {"server error", [](TestBackend::Script s) { s.reply(500); }},
        {"connection closed", [](TestBackend::Script s) { s.closeWithoutAnswer(); }},
    };
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.what);
        // Takes the place of the constructor's answer for user 7; the sign-in itself still
        // succeeds.
        failure.answer(backend.on("GET", "/api/centros/usuario/7"));
        // The pass before ended on the menu, so each one starts again from a new login screen.
        openInitialScene();
        signIn("ana@centro.es", "secreto");
        EXPECT_TRUE(driver().topScreenAs<MainMenuViewController>());
        EXPECT_FALSE(driver().alert());
    }
}

TEST_F(LoginScreenTest, ClosingTheMenuReturnsToTheLoginAsItWasAndKeepsTheSession) {
    backend.on("POST", "/api/credenciales/login").reply(200, R"({"idUsuario": 7})");
    openInitialScene();
    signIn("ana@centro.es", "secreto");
    ASSERT_TRUE(driver().topScreenAs<MainMenuViewController>());
    EXPECT_EQ(driver().leftBarButtonTitle(), "Cerrar");
    driver().tapLeftBarButton();
    // "Cerrar" in the bar does not leave at once: it asks first, and this button of the alert
    // confirms.
    driver().tapAlertButton(QStringLiteral("Cerrar sesión"));
    ASSERT_TRUE(driver().topScreenAs<LoginViewController>());
    EXPECT_EQ(driver().text("usernameField"), "ana@centro.es");
    EXPECT_EQ(driver().text("passwordField"), "secreto");
    ASSERT_TRUE(StoredSession::read());
    EXPECT_EQ(StoredSession::read()->idUsuario, 7);
    // The sign-in and the centre lookup; closing the menu sent nothing.
    EXPECT_EQ(backend.requests().size(), 2u);
    // A new sign-in builds a new menu.
    driver().tap("loginButton");
    EXPECT_TRUE(driver().topScreenAs<MainMenuViewController>());
    // The closed menu was removed from the stack. Had it stayed, the depth would now be 3.
    EXPECT_EQ(driver().navigationDepth(), 2);
}

TEST_F(LoginScreenTest, TheMenuLeadsToTheFourListsThroughItsStaticCells) {
    storeSession(7, "ana@centro.es", "secreto");
    openScene("MainMenuViewController");
    auto* table = driver().widget<TableView>("menuTableView");
    ASSERT_TRUE(table);
    ASSERT_EQ(table->numberOfSections(), 1);
    ASSERT_EQ(table->numberOfRowsInSection(0), 4);
    EXPECT_EQ(table->contentForRowAt({0, 0}).text, "Abonados");
    EXPECT_EQ(table->contentForRowAt({0, 1}).text, "Equipamiento");
    EXPECT_EQ(table->contentForRowAt({0, 2}).text, "Pagos");
    EXPECT_EQ(table->contentForRowAt({0, 3}).text, "Cobros");
    // The rows are not tapped: their targets are read from the layout's static cells, in the same
    // order as the titles above, so "Pagos" in row 2 goes with the third destination.
    const StoryboardScene* menu = storyboard()->scene("MainMenuViewController");
    ASSERT_TRUE(menu);
    std::vector<std::string> destinations;
    for (const auto& cell : menu->staticSections.at(0).cells)
        destinations.push_back(cell.segue.destination.toStdString());
    EXPECT_THAT(destinations, ElementsAre("ClientsListControllers", "EquipmentListViewController",
                                          "PaymentsViewController", "RemittancesViewController"));
}

TEST_F(LoginScreenTest, TheMenuLabelFollowsWhatIsStored) {
    // Nothing stored: the label keeps the layout's text.
    openScene("MainMenuViewController");
    // The scene is opened anew for each state of the store, since the label is set when the menu
    // loads. This first check has to come before anything is stored.
    EXPECT_EQ(driver().text("usernameLabel"), "Gestor del centro");
    // Something stored under the session key that is no session: the label is cleared.
    ASSERT_TRUE(KeyValueStore::standard().setValue("credentials", "no es un archivo"));
    openScene("MainMenuViewController");
    EXPECT_EQ(driver().text("usernameLabel"), "");
    storeSession(7, "ana@centro.es", "secreto");
    openScene("MainMenuViewController");
    EXPECT_EQ(driver().text("usernameLabel"), "ana@centro.es");
}

}  // namespace
