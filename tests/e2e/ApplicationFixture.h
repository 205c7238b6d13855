// SPDX-License-Identifier: Apache-2.0
#pragma once
// The application against the real centro-server on a fresh SQLite database, in-process from the
// storyboard's first screen, and the steps a new manager takes first: the account, the sign-in
// and clients.

#include "model/StoredSession.h"
#include "platform/DateText.h"
#include "screens/controllers/ClientDetailsController.h"
#include "screens/controllers/ClientsListControllers.h"
#include "screens/controllers/EquipmentDetailsViewController.h"
#include "screens/controllers/EquipmentListViewController.h"
#include "screens/controllers/LoginViewController.h"
#include "screens/controllers/MainMenuViewController.h"
#include "screens/controllers/PaymentDetailsViewController.h"
#include "screens/controllers/PaymentsViewController.h"
#include "screens/controllers/ReservationViewController.h"
#include "screens/controllers/UserAccountCreationViewController.h"
#include "screens/logic/ReservationLines.h"
#include "tests/screens/ClientListsTestSupport.h"
#include "tests/screens/ScreenDriver.h"
#include "tests/screens/ScreenTestFixture.h"
#include "tests/server/support/ApiClient.h"
#include "tests/server/support/ServerProcess.h"
#include "tests/server/support/TestDatabase.h"
#include "tests/support/ScratchConfigHome.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

using client_lists_test::tableContents;
using client_lists_test::TableSection;

// The same address as userEmailField in kAccountForm. createAccount expects it on the menu and
// signIn types it, so the two texts must change together.
inline const QString kManagerEmail = QStringLiteral("marta@polideportivo-rio.es");
// Must equal both password entries of kAccountForm, or signIn with it would not match the account
// that createAccount made.
inline const QString kManagerPassword = QStringLiteral("pista-azul-7");

// One field of the account form and the segment whose group holds it.
struct AccountField {
    const char* field;
    // Index of the segment createAccount taps before typing: 0 for the person, 1 for the centre, 2
    // for the sign-in data.
    int segment;
    const char* text;
};

// Only the typed fields are here; birth date, centre type and the public switch are set by
// createAccount after the loop. The postal codes differ (41001 and 41010), so a mix-up of person
// and centre would show.
inline constexpr AccountField kAccountForm[] = {
    {"nameField", 0, "Marta"},
    {"surnameField", 0, "Iglesias Vidal"},
    {"zipCodeFeld", 0, "41001"},
    {"cityField", 0, "Sevilla"},
    {"provinceField", 0, "Sevilla"},
    {"stateField", 0, "España"},
    {"centerNameField", 1, "Polideportivo Río"},
    {"centerAddressField", 1, "Paseo de la Ribera 4"},
    {"centerCityField", 1, "Sevilla"},
    {"centerProvinceField", 1, "Sevilla"},
    {"centerCountryField", 1, "España"},
    {"centerZipCodeField", 1, "41010"},
    {"centerPhoneNumberField", 1, "954000111"},
    {"centerEmailField", 1, "info@polideportivo-rio.es"},
    {"userEmailField", 2, "marta@polideportivo-rio.es"},
    {"userPassword1Field", 2, "pista-azul-7"},
    {"userPassword2Field", 2, "pista-azul-7"},
};

// A client as typed into the client form; the surnames of the two land in different sections.
struct ClientForm {
    const char* nombre;
    const char* apellidos;
    const char* fechaNacimiento;  // yyyy-MM-dd
    const char* numeroTelefono;
    const char* email;
    // Typed with a decimal point or none, but shown in Spanish form: "42.5" comes back as "42,50"
    // in the client form and "42,50 €" in the payment.
    const char* importeCuota;
};

// Created in this order, so the backend lists Martín before García.
inline constexpr ClientForm kMartin{"Jorge",     "Martín Pardo",      "1988-03-02",
                                    "600111222", "jorge@example.com", "30"};
inline constexpr ClientForm kGarcia{"Lucía",     "García Núñez",      "1995-11-20",
                                    "600333444", "lucia@example.com", "42.5"};

// Surnames first, as in "García Núñez, Lucía". The tests expect this same text in the client
// lists, the reservation picker and the payment's client field.
inline QString rowOf(const ClientForm& client) {
    return QString::fromUtf8(client.apellidos) + QStringLiteral(", ") +
           QString::fromUtf8(client.nombre);
}

// A text that does not parse is recorded as a failure and gives a default Date, so the caller runs
// on in a test that has already failed. ASSERT_TRUE is no choice here, as it needs a function
// returning void.
inline Date localDate(const std::string& text, std::string_view pattern) {
    const std::optional<Date> date = parseDate(text, pattern);
    EXPECT_TRUE(date) << text;
    return date.value_or(Date{});
}

// Gives each test its own database, server process and window. SetUp leaves the login screen on
// top, and the helpers then move from screen to screen, each expecting to start on the screen its
// comment names. The helpers that assert return only from themselves on a fatal failure, so a test
// wraps them in ASSERT_NO_FATAL_FAILURE to stop as well.
class ApplicationFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string failure;
        // Made before the server, whose command line needs the database's location.
        database = TestDatabase::make(Engine::sqlite, failure);
        ASSERT_TRUE(database) << failure;
        std::vector<std::string> arguments{"--database", database->location()};
        arguments.insert(arguments.end(), extraServerArguments.begin(), extraServerArguments.end());
        // The port is known only once the server has started, so the backend's address is put in
        // the environment after this, and before the first screen exists.
        server = ServerProcess::start(arguments, {}, failure);
        ASSERT_TRUE(server) << failure;
        ::setenv("CENTRO_BACKEND_URL",
                 ("http://127.0.0.1:" + std::to_string(server->port())).c_str(), 1);
        api = std::make_unique<ApiClient>(server->port());

        window.setRootViewController(
            ScreenTestFixture::storyboard()->instantiateInitialViewController());
        // Built only now, when the window has its root controller; hence the optional.
        driver.emplace(window);
        ASSERT_TRUE(driver->topScreenAs<LoginViewController>());
    }

    // Fails with the alert's message when one is up.
    void expectNoAlert() {
        // Does not stop the test. Called before a check of the top screen, it puts the backend's
        // or form's message in the log beside the bare fact of a wrong screen.
        if (const auto alert = driver->alert())
            ADD_FAILURE() << "alert: " << alert->message.toStdString();
    }

    std::vector<TableSection> tableShown() {
        auto* table = driver->widget<TableView>(QStringLiteral("tableView"));
        // A screen without this table gives the same result as an empty table, so the tests assert
        // the top screen before they expect emptiness.
        return table ? tableContents(*table) : std::vector<TableSection>{};
    }

    // Login screen → account creation, the three groups filled, "Crear" → the main menu, signed in
    // to the new account.
    void createAccount() {
        driver->tap(QStringLiteral("createAccountButton"));
        ASSERT_TRUE(driver->topScreenAs<UserAccountCreationViewController>());
        EXPECT_EQ(driver->navigationTitle(), "Crear una cuenta");
        for (const AccountField& entry : kAccountForm) {
            // Tapped for every entry, even when the segment stays the same, so the entries do not
            // depend on their order in the table.
            driver->tapSegment(QStringLiteral("segmentedControl"), entry.segment);
            driver->type(QString::fromUtf8(entry.field), QString::fromUtf8(entry.text));
        }
        // The loop ends on segment 2, so the segments of the birth date and of the centre type
        // have to be chosen again.
        driver->tapSegment(QStringLiteral("segmentedControl"), 0);
        driver->setDate(QStringLiteral("bornDateField"), localDate("1984-07-09", DatePattern::day));
        driver->tapSegment(QStringLiteral("segmentedControl"), 1);
        driver->selectPickerRow(QStringLiteral("centerTypeField"), 1);  // Polideportivo
        // The switch says public while the backend stores the opposite: on here is read back as
        // privado false.
        driver->setSwitch(QStringLiteral("publicCenterField"), true);

        ASSERT_EQ(driver->rightBarButtonTitle(), "Crear");
        driver->tapRightBarButton();
        expectNoAlert();
        ASSERT_TRUE(driver->topScreenAs<MainMenuViewController>());
        // One screen lies under the menu. Had the account form stayed on the stack above the login
        // screen, the depth would be 3.
        EXPECT_EQ(driver->navigationDepth(), 2);
        EXPECT_EQ(driver->text(QStringLiteral("usernameLabel")), kManagerEmail);
    }

    // From the login screen to the main menu.
    void signIn(const QString& password) {
        // Checks nothing afterwards, so it serves refused and accepted passwords alike; the caller
        // looks at the alert or the top screen.
        driver->type(QStringLiteral("usernameField"), kManagerEmail);
        driver->type(QStringLiteral("passwordField"), password);
        driver->tap(QStringLiteral("loginButton"));
    }

    // Clients list → "Crear" → the form filled → "Guardar" → back at the list.
    void createClient(const ClientForm& client) {
        ASSERT_EQ(driver->rightBarButtonTitle(), "Crear");
        driver->tapRightBarButton();
        ASSERT_TRUE(driver->topScreenAs<ClientDetailsController>());
        driver->type(QStringLiteral("nombre"), QString::fromUtf8(client.nombre));
        driver->type(QStringLiteral("apellidos"), QString::fromUtf8(client.apellidos));
        driver->setDate(QStringLiteral("fechaNacimiento"),
                        localDate(client.fechaNacimiento, DatePattern::day));
        driver->type(QStringLiteral("numeroTelefono"), QString::fromUtf8(client.numeroTelefono));
        driver->type(QStringLiteral("email"), QString::fromUtf8(client.email));
        driver->type(QStringLiteral("importeCuota"), QString::fromUtf8(client.importeCuota));
        // The same for every client, so it is not part of ClientForm.
        driver->type(QStringLiteral("ciudad"), QStringLiteral("Sevilla"));
        ASSERT_EQ(driver->rightBarButtonTitle(), "Guardar");
        driver->tapRightBarButton();
        expectNoAlert();
        ASSERT_TRUE(driver->topScreenAs<ClientsListControllers>());
    }

    // Given to the server after its database, set before SetUp.
    std::vector<std::string> extraServerArguments;
    // Members are destroyed in reverse order: the driver before its window, and the server before
    // the database it works on.
    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<ServerProcess> server;
    std::unique_ptr<ApiClient> api;  // to look at what the backend stored
    // Constructed with the fixture, so it is in place before SetUp creates the first screen.
    ScratchConfigHome configHome;
    Window window;
    std::optional<ScreenDriver> driver;
};

}  // namespace e2e
