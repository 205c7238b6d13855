// SPDX-License-Identifier: Apache-2.0
// The account creation screen: its three groups, the validation of the whole form, and the
// user, credentials and centre created in that order before the session is stored.

#include "screens/controllers/LoginViewController.h"
#include "screens/controllers/MainMenuViewController.h"
#include "screens/controllers/UserAccountCreationViewController.h"
#include "tests/screens/ScreenTestFixture.h"
#include "tests/support/WireSamples.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace samples;
using nlohmann::json;
using ::testing::ElementsAre;

// Drives the account creation screen as a user would, against a backend with scripted answers, and
// checks the alerts, the requests sent and the stored session. One table of valid entries feeds
// the whole suite: it gives the text of a complete form and tells the typing helper which segment
// to select. A typical test scripts the backend, opens the screen, fills the form, edits what it
// is about, taps "Crear", and then reads the alert or the recorded requests. The answers have to
// be scripted before that tap, since the requests go out as a result of it. The retry tests mark
// how many requests the first try made and examine those after it.
struct FormEntry {
    const char* field;
    int group;  // the segment showing the field
    const char* text;
};

// A complete, valid form, group by group: the sample manager, centre and credentials. The
// manager's postal code is typed with its leading zero.
const FormEntry kValidForm[] = {
    {"nameField", 0, value::nombreGestor},
    {"surnameField", 0, value::apellidosGestor},
    {"zipCodeFeld", 0, "08001"},
    {"cityField", 0, value::ciudadCentro},
    {"provinceField", 0, value::provinciaCentro},
    {"stateField", 0, value::pais},
    {"centerNameField", 1, value::nombreCentro},
    {"centerAddressField", 1, value::direccionCentro},
    {"centerCityField", 1, value::ciudadCentro},
    {"centerProvinceField", 1, value::provinciaCentro},
    {"centerCountryField", 1, value::pais},
    {"centerZipCodeField", 1, value::codigoPostalCentro},
    {"centerPhoneNumberField", 1, value::numeroTelefonoCentro},
    {"centerEmailField", 1, value::emailContacto},
    {"userEmailField", 2, value::emailGestor},
    {"userPassword1Field", 2, value::password},
    {"userPassword2Field", 2, value::password},
};

// The user's creation as the valid form sends it: with the account's address.
json userAsSent() {
    return Forms::user(value::nombreGestor, value::apellidosGestor, value::emailGestor);
}

// Adds the steps of this screen to the backend and driver inherited from the fixture. The helpers
// build on one another: fillValidForm() goes through type(), which asks groupOf() for the segment.
class AccountCreationScreenTest : public ScreenTestFixture {
protected:
    // The login screen, then the storyboard's transition to account creation.
    void openAccountCreation() {
        openInitialScene();
        driver().tap("createAccountButton");
        // ASSERT_TRUE needs a function returning void, so this helper returns nothing; on failure
        // it leaves the helper, not the test that called it.
        ASSERT_TRUE(driver().topScreenAs<UserAccountCreationViewController>());
    }

    // Selects the field's own segment before typing, so "centerEmailField" first taps segment 1.
    // That segment stays selected afterwards, which matters to a test that next touches a control
    // of another group.
    void type(const char* field, const QString& text) {
        driver().tapSegment("segmentedControl", groupOf(field));
        driver().type(field, text);
    }

    void fillValidForm() {
        for (const FormEntry& entry : kValidForm) type(entry.field, QString::fromUtf8(entry.text));
        // The birth date is not in the table, so its group is selected by hand. The screen is
        // therefore left on segment 0, and tests that need the centre's controls must select
        // segment 1 themselves.
        driver().tapSegment("segmentedControl", 0);
        // Noon UTC rather than midnight: the instant still falls on 30 November in time zones less
        // than twelve hours away from UTC.
        driver().setDate("bornDateField", std::chrono::sys_days(std::chrono::year(1985) / 11 / 30) +
                                              std::chrono::hours(12));
    }

    // The plain answers of a creation that works. A test that needs another answer for one step
    // calls on() again for that path after this. The credential creation answers without a body,
    // so it gives no session token.
    void scriptSuccess() {
        backend.on("POST", "/api/usuarios/crear").reply(200, R"({"idUsuario": 15})");
        backend.on("POST", "/api/credenciales/crear").reply(200);
        backend.on("POST", "/api/centros/crear").reply(200, R"({"idCentro": 3})");
    }

    // The result is empty when no alert came up, so EXPECT_FALSE(tapCreate()) is how the tests
    // state that a creation went through.
    std::optional<AlertContent> tapCreate() {
        driver().tapRightBarButton();
        return driver().alert();
    }

    static int groupOf(const char* field) {
        for (const FormEntry& entry : kValidForm) {
            // The string_view makes this a comparison of the text; two const char* would compare
            // addresses.
            if (std::string_view(entry.field) == field) return entry.group;
        }
        // A field absent from the table counts as personal data. A new field of group 1 or 2 needs
        // its entry in kValidForm, or type() would select segment 0 for it.
        return 0;
    }

    bool shown(const char* container) {
        auto* screen = driver().topScreenAs<UserAccountCreationViewController>();
        QWidget* widget = screen ? screen->findChild<QWidget*>(container) : nullptr;
        // isVisibleTo() asks whether the container would show if the screen did, so the answer
        // does not depend on the window being on display. A missing screen or container also gives
        // false.
        return widget && widget->isVisibleTo(screen);
    }
};

TEST_F(AccountCreationScreenTest, AppearsWithItsTitleTheCreateButtonAndThePersonalGroup) {
    openAccountCreation();
    EXPECT_EQ(driver().navigationTitle(), "Crear una cuenta");
    EXPECT_EQ(driver().rightBarButtonTitle(), "Crear");
    EXPECT_TRUE(shown("personalDataViewContainer"));
    EXPECT_FALSE(shown("centerDataViewContainer"));
    EXPECT_FALSE(shown("userAccountView"));
    EXPECT_TRUE(backend.requests().empty());
}

TEST_F(AccountCreationScreenTest, EachSegmentShowsOnlyItsGroup) {
    openAccountCreation();
    // The cases run in turn on one screen, so each also checks that the group left behind is
    // hidden. They start away from segment 0, shown at opening, and reach segment 2 twice, from 1
    // and from 0.
    const struct {
        int segment;
        bool personal, center, account;
    } cases[] = {{1, false, true, false},
                 {2, false, false, true},
                 {0, true, false, false},
                 {2, false, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.segment);
        driver().tapSegment("segmentedControl", c.segment);
        EXPECT_EQ(shown("personalDataViewContainer"), c.personal);
        EXPECT_EQ(shown("centerDataViewContainer"), c.center);
        EXPECT_EQ(shown("userAccountView"), c.account);
    }
}

TEST_F(AccountCreationScreenTest, ThePickerOffersTheFiveCenterKindsInOrder) {
    openAccountCreation();
    driver().tapSegment("segmentedControl", 1);
    auto* picker = driver().widget<PickerView>("centerTypeField");
    ASSERT_TRUE(picker);
    QStringList rows;
    for (int row = 0; row < picker->numberOfRowsInComponent(0); ++row) {
        rows.append(picker->model()->index(row, 0).data().toString());
    }
    // The order matters beyond the display, because other tests rely on positions: row 3 is "Box
    // de Crossfit", and the untouched picker sends row 0, "Gimnasio".
    EXPECT_EQ(rows, QStringList({"Gimnasio", "Polideportivo", "Centro de aventura",
                                 "Box de Crossfit", "Otros"}));
}

TEST_F(AccountCreationScreenTest, AnEmptyFormShowsOnlyTheFirstRequiredFieldsAlertAndSendsNothing) {
    openAccountCreation();
    ASSERT_TRUE(isErrorAlert(tapCreate(), "El campo Nombre del usuario es requerido", "Cerrar"));
    // All the required fields are empty here, yet one alert comes up, and closing it does not
    // bring the next.
    EXPECT_EQ(driver().alertCount(), 1);
    driver().closeAlert();
    EXPECT_FALSE(driver().alert());
    EXPECT_TRUE(backend.requests().empty());
    EXPECT_FALSE(driver().widget<ActivityIndicator>("activityIndicator")->isAnimating());
}

TEST_F(AccountCreationScreenTest, RequiredFieldsAreCheckedInTheirOrder) {
    // The rows stand in the order in which the form checks them, which the loop below depends on.
    // The user's postal code, city and province are left out because they may be empty.
    const struct {
        const char* field;
        const char* name;
    } required[] = {
        {"nameField", "Nombre del usuario"},
        {"surnameField", "Apellidos del usuario"},
        {"stateField", "País del usuario"},
        {"centerNameField", "Nombre del centro"},
        {"centerAddressField", "Dirección del centro"},
        {"centerCityField", "Ciudad del centro"},
        {"centerProvinceField", "Provincia del centro"},
        {"centerCountryField", "País del centro"},
        {"centerZipCodeField", "Código postal del centro"},
        {"centerPhoneNumberField", "Teléfono del centro"},
        {"centerEmailField", "Email del centro"},
        {"userEmailField", "Email del usuario"},
        {"userPassword1Field", "Contraseña del usuario"},
        {"userPassword2Field", "Repetir contraseña del usuario"},
    };
    openAccountCreation();
    fillValidForm();
    // Emptying the fields from the last to the first: each time the alert names the field just
    // emptied, the first empty one in the order.
    for (auto it = std::rbegin(required); it != std::rend(required); ++it) {
        SCOPED_TRACE(it->field);
        // Emptied fields stay empty. In the second round both password fields are blank and the
        // alert has to name "Contraseña del usuario", the earlier one. The first round also shows
        // that presence is checked before the passwords are compared, since by then they already
        // differ.
        type(it->field, QString());
        const auto alert = tapCreate();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->message,
                  QStringLiteral("El campo %1 es requerido").arg(QString::fromUtf8(it->name)));
        // The alert is closed so that the next round can type and tap "Crear" again.
        driver().closeAlert();
    }
    EXPECT_TRUE(backend.requests().empty());
}

TEST_F(AccountCreationScreenTest, TheLaterChecksShowTheirAlertsWhenTheFieldsArePresent) {
    // The values sit close to valid ones: "28O01" has a letter O for a zero, " 28001" a leading
    // space, "+34+910000000" a second plus sign. "señales" has 7 characters but takes 8 bytes in
    // UTF-8, so it is refused only if the length is counted in characters.
    const struct {
        // Typed in this order over the valid form, so whatever is not listed stays correct.
        std::vector<std::pair<const char*, const char*>> edits;
        // The last two cases break several rules at once to fix the precedence. "corta" is too
        // short, differs from the repeated password and comes with a bad centre address, and the
        // mismatch is the one reported.
        const char* message;
    } cases[] = {
        {{{"userEmailField", "ana@gimnasiosol"}}, "El email introducido no es válido"},
        {{{"userPassword2Field", "otra"}}, "Las passwords no coinciden"},
        {{{"zipCodeFeld", "28O01"}}, "El código postal del usuario no es válido"},
        {{{"zipCodeFeld", " 28001"}}, "El código postal del usuario no es válido"},
        {{{"userPassword1Field", "señales"}, {"userPassword2Field", "señales"}},
         "La contraseña debe tener al menos 8 caracteres"},
        {{{"centerEmailField", "info@gimnasiosol"}},
         "El email de contacto del centro no es válido"},
        {{{"centerPhoneNumberField", "91-000-00-00"}}, "El número de teléfono no es válido"},
        {{{"centerPhoneNumberField", "+34+910000000"}}, "El número de teléfono no es válido"},
        // The checks beyond the form's own come after them.
        {{{"userEmailField", "ana"}, {"centerPhoneNumberField", "91-000"}},
         "El email introducido no es válido"},
        {{{"userPassword1Field", "corta"}, {"centerEmailField", "info"}},
         "Las passwords no coinciden"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // The screen is opened anew for every case, so the edits of one do not carry over into the
        // next.
        openAccountCreation();
        fillValidForm();
        for (const auto& [field, text] : c.edits) type(field, QString::fromUtf8(text));
        ASSERT_TRUE(isErrorAlert(tapCreate(), c.message, "Cerrar"));
        EXPECT_EQ(driver().alertCount(), 1);
    }
    EXPECT_TRUE(backend.requests().empty());
}

TEST_F(AccountCreationScreenTest,
       ACompleteCreationSendsUserCredentialsAndCenterInOrderThenStoresTheSession) {
    scriptSuccess();
    openAccountCreation();
    fillValidForm();
    // The picker and the switch belong to the centre group, while fillValidForm() ends on the
    // personal one.
    driver().tapSegment("segmentedControl", 1);
    driver().selectPickerRow("centerTypeField", 3);  // "Box de Crossfit"
    driver().setSwitch("publicCenterField", false);
    EXPECT_FALSE(tapCreate());

    EXPECT_THAT(requestLines(),
                ElementsAre("POST /api/usuarios/crear", "POST /api/credenciales/crear",
                            "POST /api/centros/crear"));
    // No id exists yet when the user is created, hence nullopt. The two later requests carry 15,
    // the id scripted as the answer to this one.
    expectSent("POST", "/api/usuarios/crear", std::nullopt, userAsSent());
    expectSent("POST", "/api/credenciales/crear", 15, Forms::credentials());
    expectSent("POST", "/api/centros/crear", 15, Forms::center(15));

    // The backend started no session: the centre goes out without one.
    EXPECT_FALSE(backend.requests().at(2).header("Authorization"));
    // What is stored joins both sources: the id comes from the backend's answer, the address and
    // password from the form.
    EXPECT_TRUE(storedSessionIs(15, value::emailGestor, value::password));
    // Signed in to the new account: its menu, over the login screen that shows it.
    ASSERT_TRUE(driver().topScreenAs<MainMenuViewController>());
    EXPECT_EQ(driver().text("usernameLabel"), value::emailGestor);
    // Two levels are the login and the menu, so the creation screen is no longer on the stack.
    EXPECT_EQ(driver().navigationDepth(), 2);
    auto* login =
        qobject_cast<LoginViewController*>(driver().navigation()->viewControllers().at(0));
    ASSERT_TRUE(login);
    // The login screen beneath the menu has taken over the new account's address and password.
    EXPECT_EQ(login->usernameField->text(), value::emailGestor);
    EXPECT_EQ(login->passwordField->text(), value::password);
}

TEST_F(AccountCreationScreenTest, TheCenterGoesOutInTheSessionTheCredentialCreationStarted) {
    // A session of another user, with its own token, is already stored. The creation must neither
    // send that token nor leave it in the store.
    CredentialsRef earlier = Credentials::make(42, "luis@centro.es", "clave");
    earlier->token = "sesion-de-luis";
    StoredSession::write(*earlier);
    scriptSuccess();
    // Replaces the bodiless answer of scriptSuccess() with one that carries a session token.
    backend.on("POST", "/api/credenciales/crear")
        .reply(200, R"({"idUsuario": 15, "token": "sesion-nueva"})");
    openAccountCreation();
    fillValidForm();
    EXPECT_FALSE(tapCreate());

    const auto requests = backend.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_FALSE(requests[0].header("Authorization"));
    // Neither the user's nor the credentials' creation borrows the token of the stored session.
    EXPECT_FALSE(requests[1].header("Authorization"));
    EXPECT_EQ(requests[2].path, "/api/centros/crear");
    EXPECT_EQ(requests[2].header("Authorization"), "Bearer sesion-nueva");
    const CredentialsRef session = StoredSession::read();
    ASSERT_TRUE(session);
    // User 15 has replaced user 42 in the store.
    EXPECT_EQ(session->idUsuario, 15);
    EXPECT_EQ(session->token, "sesion-nueva");
}

TEST_F(AccountCreationScreenTest, TheUsersSetupTokenGoesWithTheCredentialCreationAlone) {
    scriptSuccess();
    // Two different tokens are handed out: "alta-15" with the user and "sesion-15" with the
    // credentials. Their distinct texts let the checks below tell which one each request carried.
    backend.on("POST", "/api/usuarios/crear")
        .reply(200, R"({"idUsuario": 15, "token": "alta-15"})");
    backend.on("POST", "/api/credenciales/crear")
        .reply(200, R"({"idUsuario": 15, "token": "sesion-15"})");
    openAccountCreation();
    fillValidForm();
    EXPECT_FALSE(tapCreate());

    const auto requests = backend.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_FALSE(requests[0].header("Authorization"));
    EXPECT_EQ(requests[1].path, "/api/credenciales/crear");
    EXPECT_EQ(requests[1].header("idUsuario"), "15");
    EXPECT_EQ(requests[1].header("Authorization"), "Bearer alta-15");
    // From the centre on, the session token takes the setup token's place, and it is also the one
    // stored.
    EXPECT_EQ(requests[2].header("Authorization"), "Bearer sesion-15");
    EXPECT_EQ(StoredSession::read()->token, "sesion-15");
}

TEST_F(AccountCreationScreenTest, ACreationResumedAfterItsSetupTokenExpiredStartsAgainFromTheUser) {
    scriptSuccess();
    // The two answers differ in id and token, so the checks can tell whether the later requests
    // belong to the first user or to the second.
    backend.on("POST", "/api/usuarios/crear")
        .reply(200, R"({"idUsuario": 15, "token": "alta-15"})")
        .thenReply(200, R"({"idUsuario": 16, "token": "alta-16"})");
    // Refused at first, then, an hour later, for the expired setup token; then created.
    backend.on("POST", "/api/credenciales/crear")
        .reply(500)
        .thenReply(401, R"({"error": "setup token expired"})")
        .thenReply(200, R"({"idUsuario": 16, "token": "sesion-16"})");
    openAccountCreation();
    fillValidForm();
    ASSERT_TRUE(isErrorAlert(
        tapCreate(), "Hubo un error creando sus credenciales. Intentelo de nuevo mas tarde.",
        "Cerrar"));
    driver().closeAlert();
    // The first try made two requests, user and credentials, so firstTry is 2 and the second try
    // starts at index 2.
    const std::size_t firstTry = backend.requests().size();

    // One tap covers the whole recovery: the 401 on the resumed step leads to a new user, new
    // credentials and the centre, without an alert in between.
    EXPECT_FALSE(tapCreate());
    EXPECT_THAT(requestLines(firstTry),
                ElementsAre("POST /api/credenciales/crear", "POST /api/usuarios/crear",
                            "POST /api/credenciales/crear", "POST /api/centros/crear"));
    const auto requests = backend.requests();
    EXPECT_EQ(requests[firstTry].header("Authorization"), "Bearer alta-15");
    EXPECT_EQ(requests[firstTry].header("idUsuario"), "15");
    // The form still holds the personal data, so the second user is created with the same body as
    // the first.
    EXPECT_EQ(json::parse(requests[firstTry + 1].body), userAsSent());
    EXPECT_EQ(requests[firstTry + 2].header("Authorization"), "Bearer alta-16");
    EXPECT_EQ(requests[firstTry + 2].header("idUsuario"), "16");
    // The centre must name the new user as its manager; the abandoned id 15 may not reach it.
    EXPECT_EQ(json::parse(requests[firstTry + 3].body)["idGestor"], 16);
    EXPECT_TRUE(driver().topScreenAs<MainMenuViewController>());
    EXPECT_TRUE(storedSessionIs(16, value::emailGestor, value::password));
}

TEST_F(AccountCreationScreenTest, ASetupTokenRefusedAtOnceLeavesTheNextTryToANewUser) {
    scriptSuccess();
    backend.on("POST", "/api/usuarios/crear")
        .reply(200, R"({"idUsuario": 15, "token": "alta-15"})");
    // Here the 401 comes on the first try, straight after the user was made. The screen then shows
    // the alert and stops, instead of starting over within the same tap as it does for a resumed
    // creation.
    backend.on("POST", "/api/credenciales/crear").reply(401).thenReply(200);
    openAccountCreation();
    fillValidForm();
    ASSERT_TRUE(isErrorAlert(
        tapCreate(), "Hubo un error creando sus credenciales. Intentelo de nuevo mas tarde.",
        "Cerrar"));
    EXPECT_THAT(requestLines(),
                ElementsAre("POST /api/usuarios/crear", "POST /api/credenciales/crear"));
    driver().closeAlert();
    // The personal data can be changed again: they go out with the next user.
    EXPECT_TRUE(driver().widget<QLineEdit>("nameField")->isEnabled());
    EXPECT_FALSE(tapCreate());
    // Skips the two requests of the first try. The new one begins with the user again, so the
    // refused token's user was dropped.
    EXPECT_THAT(requestLines(2),
                ElementsAre("POST /api/usuarios/crear", "POST /api/credenciales/crear",
                            "POST /api/centros/crear"));
}

TEST_F(AccountCreationScreenTest,
       OptionalFieldsMaySayNothingAndThePrivateFlagIsTheSwitchsOpposite) {
    const struct {
        bool publicCenter;
        bool privado;
    } cases[] = {{false, true}, {true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.publicCenter);
        // Renewed for each case, because a successful creation ends with a stored session that the
        // next round should not find.
        ScratchConfigHome freshSession;
        scriptSuccess();
        openAccountCreation();
        fillValidForm();
        for (const char* optional : {"zipCodeFeld", "cityField", "provinceField"})
            type(optional, QString());
        // type() has just moved to segment 0 for the optional fields, so the centre group is
        // selected again for the switch.
        driver().tapSegment("segmentedControl", 1);
        driver().setSwitch("publicCenterField", c.publicCenter);
        EXPECT_FALSE(tapCreate());
        const auto requests = backend.requests();
        // Both cases record into the same backend, so its list grows from 3 to 6 requests.
        // Counting back from the end finds this round's user at index 0 and then at index 3.
        ASSERT_GE(requests.size(), 3u);
        const json user = json::parse(requests[requests.size() - 3].body);
        // An empty postal code goes out as the number 0, whereas the empty city and province stay
        // empty strings.
        EXPECT_EQ(user["codigoPostal"], 0);
        EXPECT_EQ(user["ciudad"], "");
        EXPECT_EQ(user["provincia"], "");
        const json center = json::parse(requests.back().body);
        EXPECT_EQ(center["privado"], c.privado);
        EXPECT_EQ(center["tipoCentro"], "Gimnasio");  // the picker's first row, untouched
    }
}

TEST_F(AccountCreationScreenTest, AFailedStepShowsItsMessageAndARetryResumesThereCreatingEachOnce) {
    // One case for each step that can fail. The first try stops at that step, and the second sends
    // it again with those after it, but none before it.
    const struct {
        const char* failing;
        std::vector<std::string> retried;  // what the second "Crear" sends
        const char* message;
    } cases[] = {
        {"/api/usuarios/crear",
         {"/api/usuarios/crear", "/api/credenciales/crear", "/api/centros/crear"},
         "Hubo un error creando sus credenciales. Intentelo de nuevo mas tarde."},
        {"/api/credenciales/crear",
         {"/api/credenciales/crear", "/api/centros/crear"},
         "Hubo un error creando sus credenciales. Intentelo de nuevo mas tarde."},
        {"/api/centros/crear",
         {"/api/centros/crear"},
         "Hubo un error creando su usuario. Intentelo de nuevo mas tarde."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failing);
        ScratchConfigHome freshSession;
        // A backend of its own for each case, so that the counts of requests below start from
        // zero.
        TestBackend failing;
        failing.useAsBackend();
        failing.on("POST", "/api/usuarios/crear").reply(200, R"({"idUsuario": 15})");
        failing.on("POST", "/api/credenciales/crear").reply(200);
        failing.on("POST", "/api/centros/crear").reply(200, R"({"idCentro": 3})");
        // Overrides the success scripted just above for the one step under test.
        failing.on("POST", c.failing).reply(500);
        openAccountCreation();
        fillValidForm();
        ASSERT_TRUE(isErrorAlert(tapCreate(), c.message, "Cerrar"));
        // This is 1, 2 or 3, depending on whether the user, the credentials or the centre failed.
        const std::size_t firstTry = failing.requests().size();
        EXPECT_EQ(failing.requests().back().path, c.failing);
        // The session is stored once all three steps are done, so even a failure at the centre
        // leaves none.
        EXPECT_FALSE(StoredSession::read());
        driver().closeAlert();
        EXPECT_TRUE(driver().topScreenAs<UserAccountCreationViewController>());
        EXPECT_FALSE(driver().widget<ActivityIndicator>("activityIndicator")->isAnimating());
        EXPECT_EQ(driver().text("nameField"), QString::fromUtf8(value::nombreGestor));
        // What was created can no longer be edited: a retry would not send it.
        const bool userCreated = std::string(c.failing) != "/api/usuarios/crear";
        EXPECT_EQ(driver().widget<QLineEdit>("nameField")->isEnabled(), !userCreated);

        // The body holds both ids, so the same answer serves whichever step is being repeated.
        failing.on("POST", c.failing).reply(200, R"({"idUsuario": 15, "idCentro": 3})");
        EXPECT_FALSE(tapCreate());
        std::vector<std::string> retried;
        const auto requests = failing.requests();
        for (std::size_t i = firstTry; i < requests.size(); ++i) {
            retried.push_back(requests[i].path);
            // The user's creation is exempt because it goes out before there is an id to send.
            if (requests[i].path != "/api/usuarios/crear") {
                EXPECT_EQ(requests[i].header("idUsuario"), "15") << requests[i].path;
            }
        }
        EXPECT_EQ(retried, c.retried);
        for (const char* step :
             {"/api/usuarios/crear", "/api/credenciales/crear", "/api/centros/crear"}) {
            int sent = 0;
            for (const RecordedRequest& request : requests) sent += request.path == step;
            // The failed step is counted twice over both tries and the others once, which shows
            // that nothing already created is created again. Converting to std::string makes this
            // compare the text of the paths.
            EXPECT_EQ(sent, step == std::string(c.failing) ? 2 : 1) << step;
        }
        const CredentialsRef session = StoredSession::read();
        ASSERT_TRUE(session);
        EXPECT_EQ(session->idUsuario, 15);
        EXPECT_TRUE(driver().topScreenAs<MainMenuViewController>());
        // Puts the fixture's backend back in use before the local one is destroyed at the end of
        // the round.
        backend.useAsBackend();
    }
}

TEST_F(AccountCreationScreenTest, AManagerWithoutACenterSignsInToTheCenterGroupAndCreatesOnlyIt) {
    backend.on("POST", "/api/credenciales/login").reply(200, R"({"idUsuario": 15})");
    // The 404 stands for a manager without a centre, and it makes the login lead to this screen
    // instead of the menu.
    backend.on("GET", "/api/centros/usuario/15").reply(404);
    backend.on("POST", "/api/centros/crear").reply(200, R"({"idCentro": 3})");
    openInitialScene();
    driver().type("usernameField", "ana@gimnasiosol.es");
    driver().type("passwordField", "secreto-1");
    driver().tap("loginButton");

    ASSERT_TRUE(driver().topScreenAs<UserAccountCreationViewController>());
    EXPECT_TRUE(shown("centerDataViewContainer"));
    EXPECT_FALSE(shown("personalDataViewContainer"));
    EXPECT_EQ(driver().widget<SegmentedControl>("segmentedControl")->selectedSegmentIndex(), 1);
    // Only the centre's fields are typed, since the user and the credentials already exist.
    for (const FormEntry& entry : kValidForm) {
        if (entry.group == 1) type(entry.field, QString::fromUtf8(entry.text));
    }
    driver().tapSegment("segmentedControl", 2);
    // The address comes from the login and is locked, as are the personal data: neither would be
    // sent again.
    EXPECT_EQ(driver().text("userEmailField"), "ana@gimnasiosol.es");
    EXPECT_FALSE(driver().widget<QLineEdit>("userEmailField")->isEnabled());
    driver().tapSegment("segmentedControl", 0);
    EXPECT_FALSE(driver().widget<QLineEdit>("nameField")->isEnabled());

    // Signing in has made requests of its own. Counting from here shows that "Crear" adds exactly
    // one, the centre's.
    const std::size_t signedIn = backend.requests().size();
    EXPECT_FALSE(tapCreate());
    const auto requests = backend.requests();
    ASSERT_EQ(requests.size(), signedIn + 1);
    EXPECT_EQ(requests.back().path, "/api/centros/crear");
    EXPECT_EQ(requests.back().header("idUsuario"), "15");
    EXPECT_EQ(json::parse(requests.back().body)["idGestor"], 15);
    EXPECT_TRUE(driver().topScreenAs<MainMenuViewController>());
    const CredentialsRef session = StoredSession::read();
    ASSERT_TRUE(session);
    EXPECT_EQ(session->idUsuario, 15);
}

TEST_F(AccountCreationScreenTest, CancelReturnsToTheLoginAndSendsNothing) {
    openAccountCreation();
    type("nameField", QStringLiteral("Ana"));
    driver().tapLeftBarButton();
    // With a name already typed, cancelling asks first; the screen is left after "Descartar" is
    // tapped.
    EXPECT_EQ(driver().alertButtons(), QStringList({"Descartar", "Seguir editando"}));
    driver().tapAlertButton("Descartar");
    EXPECT_TRUE(driver().topScreenAs<LoginViewController>());
    EXPECT_EQ(driver().navigationDepth(), 1);
    EXPECT_TRUE(backend.requests().empty());
    EXPECT_FALSE(StoredSession::read());
}

// Another account took the address after the user was made: the backend refuses the credentials
// (409). The alert says so on the account group, and the next "Crear", with another address,
// goes on with that same user: no second user is made.
TEST_F(AccountCreationScreenTest, AnAddressAnotherAccountHasIsToldAndTheRetryKeepsTheUser) {
    backend.on("POST", "/api/usuarios/crear")
        .reply(200, R"({"idUsuario": 15, "token": "alta-15"})");
    backend.on("POST", "/api/credenciales/crear")
        .reply(409, R"({"error": "the e-mail address is already registered"})")
        .thenReply(200);
    backend.on("POST", "/api/centros/crear").reply(200, R"({"idCentro": 3})");
    openAccountCreation();
    fillValidForm();

    ASSERT_TRUE(isErrorAlert(tapCreate(), "Ya existe una cuenta con ese correo", "Cerrar"));
    driver().closeAlert();
    // fillValidForm() left the personal group selected, so it is the screen itself that moved to
    // the group with the refused address.
    EXPECT_TRUE(shown("userAccountView"));
    EXPECT_TRUE(driver().widget<QLineEdit>("userEmailField")->isEnabled());
    EXPECT_TRUE(driver().widget<QLineEdit>("userEmailField")->property("invalid").toBool());
    EXPECT_FALSE(StoredSession::read());

    type("userEmailField", QStringLiteral("otra@centro.es"));
    EXPECT_FALSE(tapCreate());
    EXPECT_THAT(requestLines(),
                ElementsAre("POST /api/usuarios/crear", "POST /api/credenciales/crear",
                            "POST /api/credenciales/crear", "POST /api/centros/crear"));
    const auto requests = backend.requests();
    EXPECT_EQ(requests[2].header("idUsuario"), "15");
    // Unlike a 401, the 409 keeps the user: the retry sends the same id and the same setup token,
    // with just the address changed.
    EXPECT_EQ(requests[2].header("Authorization"), "Bearer alta-15");
    EXPECT_EQ(json::parse(requests[2].body)["email"], "otra@centro.es");
    EXPECT_TRUE(driver().topScreenAs<MainMenuViewController>());
}

// The user goes out with the account's address, and another account has it: the backend makes
// no user (409). The alert says so on the account group, with the address field refused and
// focused, and nothing more is sent; the next "Crear", with another address, starts from the
// user again.
TEST_F(AccountCreationScreenTest, AnAddressTakenIsToldAtTheUsersCreationAndNothingMoreIsSent) {
    // Here the refusal meets the very first request, so there is no id or token to keep for the
    // retry.
    backend.on("POST", "/api/usuarios/crear")
        .reply(409, R"({"error": "the e-mail address is already registered"})")
        .thenReply(200, R"({"idUsuario": 15, "token": "alta-15"})");
    backend.on("POST", "/api/credenciales/crear").reply(200);
    backend.on("POST", "/api/centros/crear").reply(200, R"({"idCentro": 3})");
    openAccountCreation();
    fillValidForm();

    const QString taken = QStringLiteral("Ya existe una cuenta con ese correo");
    ASSERT_TRUE(isErrorAlert(tapCreate(), taken, "Cerrar"));
    EXPECT_EQ(driver().alertCount(), 1);
    EXPECT_THAT(requestLines(), ElementsAre("POST /api/usuarios/crear"));
    EXPECT_EQ(json::parse(backend.requests().at(0).body), userAsSent());
    driver().closeAlert();
    EXPECT_TRUE(shown("userAccountView"));
    auto* email = driver().widget<QLineEdit>("userEmailField");
    ASSERT_TRUE(email);
    EXPECT_EQ(window.focusWidget(), email);
    EXPECT_TRUE(email->property("invalid").toBool());
    // The field's accessible description repeats the alert's text, so the reason remains available
    // on the field after the alert is closed.
    EXPECT_EQ(email->accessibleDescription(), taken);
    // No user was made: the personal data still go out with the next one.
    EXPECT_TRUE(driver().widget<QLineEdit>("nameField")->isEnabled());
    EXPECT_FALSE(driver().widget<ActivityIndicator>("activityIndicator")->isAnimating());
    EXPECT_FALSE(StoredSession::read());
    // Closing the alert sent nothing by itself; the list still holds the one refused request.
    EXPECT_EQ(backend.requests().size(), 1u);

    type("userEmailField", QStringLiteral("otra@centro.es"));
    EXPECT_FALSE(tapCreate());
    EXPECT_THAT(requestLines(1),
                ElementsAre("POST /api/usuarios/crear", "POST /api/credenciales/crear",
                            "POST /api/centros/crear"));
    const auto requests = backend.requests();
    // The corrected address has to reach both the user and the credentials, since each of these
    // requests carries it.
    EXPECT_EQ(json::parse(requests[1].body)["email"], "otra@centro.es");
    EXPECT_EQ(requests[2].header("idUsuario"), "15");
    EXPECT_EQ(json::parse(requests[2].body)["email"], "otra@centro.es");
    EXPECT_TRUE(driver().topScreenAs<MainMenuViewController>());
    EXPECT_TRUE(storedSessionIs(15, "otra@centro.es", value::password));
}

}  // namespace
