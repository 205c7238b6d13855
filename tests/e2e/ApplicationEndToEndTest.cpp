// SPDX-License-Identifier: Apache-2.0
// The whole application as a new manager uses it: the screens, from the storyboard's first scene,
// driven like a user would against the real centro-server on a fresh SQLite database. The manager
// creates an account, signs in, creates two clients with their fees, finds them in their
// sections, creates an equipment item, reserves it for a client, and registers a client's payment
// from the pending list of the month.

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

namespace {

using client_lists_test::tableContents;
using client_lists_test::TableSection;

const QString kManagerEmail = QStringLiteral("marta@polideportivo-rio.es");
const QString kManagerPassword = QStringLiteral("pista-azul-7");

// One field of the account form and the segment whose group holds it.
struct AccountField {
    const char* field;
    int segment;
    const char* text;
};

const AccountField kAccountForm[] = {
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
    const char* importeCuota;
};

// Created in this order, so the backend lists Martín before García.
const ClientForm kMartin{"Jorge",     "Martín Pardo",      "1988-03-02",
                         "600111222", "jorge@example.com", "30"};
const ClientForm kGarcia{"Lucía",     "García Núñez",      "1995-11-20",
                         "600333444", "lucia@example.com", "42.5"};

QString rowOf(const ClientForm& client) {
    return QString::fromUtf8(client.apellidos) + QStringLiteral(", ") +
           QString::fromUtf8(client.nombre);
}

Date localDate(const std::string& text, std::string_view pattern) {
    const std::optional<Date> date = parseDate(text, pattern);
    EXPECT_TRUE(date) << text;
    return date.value_or(Date{});
}

class ApplicationEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string failure;
        database = TestDatabase::make(Engine::sqlite, failure);
        ASSERT_TRUE(database) << failure;
        server = ServerProcess::start({"--database", database->location()}, {}, failure);
        ASSERT_TRUE(server) << failure;
        ::setenv("CENTRO_BACKEND_URL",
                 ("http://127.0.0.1:" + std::to_string(server->port())).c_str(), 1);
        api = std::make_unique<ApiClient>(server->port());

        window.setRootViewController(
            ScreenTestFixture::storyboard()->instantiateInitialViewController());
        driver.emplace(window);
        ASSERT_TRUE(driver->topScreenAs<LoginViewController>());
    }

    // Fails with the alert's message when one is up.
    void expectNoAlert() {
        if (const auto alert = driver->alert())
            ADD_FAILURE() << "alert: " << alert->message.toStdString();
    }

    std::vector<TableSection> tableShown() {
        auto* table = driver->widget<TableView>(QStringLiteral("tableView"));
        return table ? tableContents(*table) : std::vector<TableSection>{};
    }

    // Login screen → account creation, the three groups filled, "Crear" → the main menu, signed in
    // to the new account.
    void createAccount() {
        driver->tap(QStringLiteral("createAccountButton"));
        ASSERT_TRUE(driver->topScreenAs<UserAccountCreationViewController>());
        EXPECT_EQ(driver->navigationTitle(), "Crear una cuenta");
        for (const AccountField& entry : kAccountForm) {
            driver->tapSegment(QStringLiteral("segmentedControl"), entry.segment);
            driver->type(QString::fromUtf8(entry.field), QString::fromUtf8(entry.text));
        }
        driver->tapSegment(QStringLiteral("segmentedControl"), 0);
        driver->setDate(QStringLiteral("bornDateField"), localDate("1984-07-09", DatePattern::day));
        driver->tapSegment(QStringLiteral("segmentedControl"), 1);
        driver->selectPickerRow(QStringLiteral("centerTypeField"), 1);  // Polideportivo
        driver->setSwitch(QStringLiteral("publicCenterField"), true);

        ASSERT_EQ(driver->rightBarButtonTitle(), "Crear");
        driver->tapRightBarButton();
        expectNoAlert();
        ASSERT_TRUE(driver->topScreenAs<MainMenuViewController>());
        EXPECT_EQ(driver->navigationDepth(), 2);
        EXPECT_EQ(driver->text(QStringLiteral("usernameLabel")), kManagerEmail);
    }

    // From the login screen to the main menu.
    void signIn(const QString& password) {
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
        driver->type(QStringLiteral("ciudad"), QStringLiteral("Sevilla"));
        ASSERT_EQ(driver->rightBarButtonTitle(), "Guardar");
        driver->tapRightBarButton();
        expectNoAlert();
        ASSERT_TRUE(driver->topScreenAs<ClientsListControllers>());
    }

    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<ServerProcess> server;
    std::unique_ptr<ApiClient> api;  // to look at what the backend stored
    ScratchConfigHome configHome;
    Window window;
    std::optional<ScreenDriver> driver;
};

TEST_F(ApplicationEndToEndTest, ANewManagerRunsTheCenterFromAccountToPayment) {
    // A fresh machine: nothing to pre-fill.
    EXPECT_EQ(driver->text(QStringLiteral("usernameField")), "");
    EXPECT_EQ(driver->text(QStringLiteral("passwordField")), "");

    ASSERT_NO_FATAL_FAILURE(createAccount());
    // The account is stored as the session, and all three groups reached the backend.
    const CredentialsRef session = StoredSession::read();
    ASSERT_TRUE(session);
    ASSERT_NE(session->idUsuario, 0);
    EXPECT_EQ(session->email, kManagerEmail.toStdString());
    // The session the account creation started is stored beside it.
    ASSERT_FALSE(session->token.empty());
    api->useToken(session->idUsuario, session->token);
    const nlohmann::json center =
        api->get("/api/centros/usuario/" + std::to_string(session->idUsuario), session->idUsuario)
            .json();
    ASSERT_TRUE(center.is_object()) << center;
    EXPECT_EQ(center.value("nombreCentro", ""), "Polideportivo Río");
    EXPECT_EQ(center.value("tipoCentro", ""), "Polideportivo");
    EXPECT_EQ(center.value("codigoPostal", ""), "41010");
    EXPECT_EQ(center.value("privado", true), false);
    EXPECT_EQ(center.value("idGestor", std::int64_t{0}), session->idUsuario);

    // Signed out, the login screen shows the new account; a wrong password is refused.
    driver->tapLeftBarButton();  // Cerrar
    driver->tapAlertButton(QStringLiteral("Cerrar sesión"));
    ASSERT_TRUE(driver->topScreenAs<LoginViewController>());
    EXPECT_EQ(driver->text(QStringLiteral("usernameField")), kManagerEmail);
    signIn(QStringLiteral("pista-azul-8"));
    auto refused = driver->alert();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->title, "Error");
    EXPECT_EQ(refused->message, "No se ha podido autenticar en el sistema");
    driver->closeAlert();
    ASSERT_TRUE(driver->topScreenAs<LoginViewController>());

    signIn(kManagerPassword);
    expectNoAlert();
    ASSERT_TRUE(driver->topScreenAs<MainMenuViewController>());
    EXPECT_EQ(driver->text(QStringLiteral("usernameLabel")), kManagerEmail);

    // Clients: an empty list, then two clients with their fees, each in the section of its surname.
    driver->tapRow(QStringLiteral("menuTableView"), {0, 0});
    ASSERT_TRUE(driver->topScreenAs<ClientsListControllers>());
    EXPECT_TRUE(tableShown().empty());
    ASSERT_NO_FATAL_FAILURE(createClient(kMartin));
    ASSERT_NO_FATAL_FAILURE(createClient(kGarcia));
    EXPECT_EQ(tableShown(),
              (std::vector<TableSection>{{"G", {rowOf(kGarcia)}}, {"M", {rowOf(kMartin)}}}));

    // The fee was stored with the client: the client's form shows it.
    driver->tapRow(QStringLiteral("tableView"), {0, 0});
    ASSERT_TRUE(driver->topScreenAs<ClientDetailsController>());
    EXPECT_EQ(driver->text(QStringLiteral("apellidos")), QString::fromUtf8(kGarcia.apellidos));
    EXPECT_EQ(driver->text(QStringLiteral("email")), QString::fromUtf8(kGarcia.email));
    EXPECT_EQ(driver->text(QStringLiteral("importeCuota")), "42,50");
    driver->tapLeftBarButton();  // Cancelar
    ASSERT_TRUE(driver->topScreenAs<ClientsListControllers>());
    driver->tapBackButton();
    ASSERT_TRUE(driver->topScreenAs<MainMenuViewController>());

    // Equipment: a new item, then a reservation of it for Lucía García tomorrow afternoon.
    driver->tapRow(QStringLiteral("menuTableView"), {0, 1});
    ASSERT_TRUE(driver->topScreenAs<EquipmentListViewController>());
    EXPECT_EQ(tableShown(),
              (std::vector<TableSection>{{"", {}}}));  // one section, no header, no rows
    driver->tapRightBarButton();
    ASSERT_TRUE(driver->topScreenAs<EquipmentDetailsViewController>());
    ASSERT_EQ(driver->rightBarButtonTitle(), "Guardar");
    driver->type(QStringLiteral("equipmentNameField"), QStringLiteral("Pista de pádel 2"));
    driver->type(QStringLiteral("equipmentDescriptionField"),
                 QStringLiteral("Cubierta, junto a vestuarios"));
    driver->tapRightBarButton();
    expectNoAlert();
    ASSERT_TRUE(driver->topScreenAs<EquipmentListViewController>());
    auto* items = driver->widget<TableView>(QStringLiteral("tableView"));
    ASSERT_TRUE(items);
    ASSERT_EQ(items->numberOfSections(), 1);
    ASSERT_EQ(items->numberOfRowsInSection(0), 1);
    EXPECT_EQ(items->contentForRowAt({0, 0}).text, "Pista de pádel 2");
    EXPECT_EQ(items->contentForRowAt({0, 0}).detailText, "Cubierta, junto a vestuarios");

    driver->tapRow(QStringLiteral("tableView"), {0, 0});
    ASSERT_TRUE(driver->topScreenAs<EquipmentDetailsViewController>());
    auto* reservations = driver->widget<TableView>(QStringLiteral("reservationsTable"));
    ASSERT_TRUE(reservations);
    EXPECT_EQ(reservations->numberOfSections(), 0);
    ASSERT_EQ(driver->rightBarButtonTitle(), "Reservar");
    driver->tapRightBarButton();
    ASSERT_TRUE(driver->topScreenAs<ReservationViewController>());
    EXPECT_EQ(driver->text(QStringLiteral("titleLabel")), "Reservar Pista de pádel 2");
    auto* picker = driver->widget<PickerView>(QStringLiteral("abonadoPickerLabel"));
    ASSERT_TRUE(picker);
    ASSERT_EQ(picker->numberOfRowsInComponent(0), 2);
    // The backend's order: alphabetical by surnames, whatever the order of creation.
    EXPECT_EQ(picker->model()->index(0, 0).data().toString(), rowOf(kGarcia));
    EXPECT_EQ(picker->model()->index(1, 0).data().toString(), rowOf(kMartin));
    EXPECT_EQ(picker->selectedRowInComponent(0), -1);
    driver->selectPickerRow(QStringLiteral("abonadoPickerLabel"), 0);
    const std::string tomorrow =
        formatDate(std::chrono::system_clock::now() + std::chrono::hours(24), DatePattern::day);
    driver->setDate(QStringLiteral("fromDatePicker"),
                    localDate(tomorrow + "T17:30:00", DatePattern::dayAndTime));
    driver->setDate(QStringLiteral("toDatePicker"),
                    localDate(tomorrow + "T18:00:00", DatePattern::dayAndTime));
    driver->tapRightBarButton();
    expectNoAlert();
    ASSERT_TRUE(driver->topScreenAs<EquipmentDetailsViewController>());
    const Date start = localDate(tomorrow + "T17:30:00", DatePattern::dayAndTime);
    const QString reservationLine =
        QString::fromStdString(reservationSpanText(start, start + std::chrono::minutes(30))) +
        QStringLiteral(": ") + rowOf(kGarcia);
    EXPECT_TRUE(reservationLine.contains(QStringLiteral(" 17:30 - 18:00: ")));
    const auto shownReservation = [&] {
        auto* table = driver->widget<TableView>(QStringLiteral("reservationsTable"));
        return table && table->numberOfSections() == 1 && table->numberOfRowsInSection(0) == 1
                   ? table->contentForRowAt({0, 0}).text
                   : QString();
    };
    EXPECT_EQ(shownReservation(), reservationLine);

    // The same line once the item comes back from the backend through the list.
    driver->tapBackButton();
    ASSERT_TRUE(driver->topScreenAs<EquipmentListViewController>());
    driver->tapRow(QStringLiteral("tableView"), {0, 0});
    ASSERT_TRUE(driver->topScreenAs<EquipmentDetailsViewController>());
    EXPECT_EQ(shownReservation(), reservationLine);

    // The reservation was a mistake: cancelled, the backend no longer has it.
    driver->tapRow(QStringLiteral("reservationsTable"), {0, 0});
    driver->tapAlertButton(QStringLiteral("Cancelar reserva"));
    expectNoAlert();
    EXPECT_EQ(driver->widget<TableView>(QStringLiteral("reservationsTable"))->numberOfSections(),
              0);
    driver->tapBackButton();
    driver->tapRow(QStringLiteral("tableView"), {0, 0});
    ASSERT_TRUE(driver->topScreenAs<EquipmentDetailsViewController>());
    EXPECT_EQ(driver->widget<TableView>(QStringLiteral("reservationsTable"))->numberOfSections(),
              0);
    driver->tapBackButton();
    driver->tapBackButton();
    ASSERT_TRUE(driver->topScreenAs<MainMenuViewController>());

    // Payments of this month: nobody has paid, both are pending; Jorge Martín pays.
    driver->tapRow(QStringLiteral("menuTableView"), {0, 2});
    auto* payments = driver->topScreenAs<PaymentsViewController>();
    ASSERT_TRUE(payments);
    ASSERT_TRUE(payments->month && payments->year);
    const std::int64_t month = *payments->month;
    const std::int64_t year = *payments->year;
    EXPECT_EQ(driver->navigationTitle(), QStringLiteral("Abonos %1/%2").arg(month).arg(year));
    EXPECT_TRUE(tableShown().empty());
    driver->tapSegment(QStringLiteral("segmentController"), PaymentsViewController::pendingSegment);
    EXPECT_EQ(tableShown(),
              (std::vector<TableSection>{{"G", {rowOf(kGarcia)}}, {"M", {rowOf(kMartin)}}}));

    driver->tapRow(QStringLiteral("tableView"), {1, 0});
    ASSERT_TRUE(driver->topScreenAs<PaymentDetailsViewController>());
    EXPECT_EQ(driver->text(QStringLiteral("clientField")), rowOf(kMartin));
    EXPECT_EQ(driver->text(QStringLiteral("amountField")), "30,00 €");
    ASSERT_EQ(driver->rightBarButtonTitle(), "Guardar");
    driver->tapRightBarButton();
    expectNoAlert();

    // Back on the list: the paid segment of the same month, now with Jorge Martín.
    ASSERT_EQ(driver->topScreen(), payments);
    EXPECT_EQ(driver->navigationTitle(), QStringLiteral("Abonos %1/%2").arg(month).arg(year));
    EXPECT_EQ(driver->widget<SegmentedControl>(QStringLiteral("segmentController"))
                  ->selectedSegmentIndex(),
              PaymentsViewController::paidSegment);
    EXPECT_EQ(tableShown(), (std::vector<TableSection>{{"M", {rowOf(kMartin)}}}));
    driver->tapSegment(QStringLiteral("segmentController"), PaymentsViewController::pendingSegment);
    EXPECT_EQ(tableShown(), (std::vector<TableSection>{{"G", {rowOf(kGarcia)}}}));

    // Jorge Martín's payment was a mistake: voided, he is pending again.
    driver->tapSegment(QStringLiteral("segmentController"), PaymentsViewController::paidSegment);
    driver->tapRow(QStringLiteral("tableView"), {0, 0});
    ASSERT_TRUE(driver->topScreenAs<PaymentDetailsViewController>());
    ASSERT_EQ(driver->rightBarButtonTitle(), "Anular pago");
    driver->tapRightBarButton();
    driver->tapAlertButton(QStringLiteral("Anular"));
    expectNoAlert();
    ASSERT_EQ(driver->topScreen(), payments);
    EXPECT_EQ(driver->widget<SegmentedControl>(QStringLiteral("segmentController"))
                  ->selectedSegmentIndex(),
              PaymentsViewController::pendingSegment);
    EXPECT_EQ(tableShown(),
              (std::vector<TableSection>{{"G", {rowOf(kGarcia)}}, {"M", {rowOf(kMartin)}}}));
    driver->tapSegment(QStringLiteral("segmentController"), PaymentsViewController::paidSegment);
    EXPECT_TRUE(tableShown().empty());
}

}  // namespace
