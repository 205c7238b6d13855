// SPDX-License-Identifier: Apache-2.0
// The whole application as a new manager uses it: the screens, from the storyboard's first scene,
// driven like a user would against the real centro-server on a fresh SQLite database. The manager
// creates an account, signs in, creates two clients with their fees, finds them in their
// sections, creates an equipment item, reserves it for a client, and registers a client's payment
// from the pending list of the month.

#include "tests/e2e/ApplicationFixture.h"

namespace {

using namespace e2e;

class ApplicationEndToEndTest : public ApplicationFixture {};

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
                   ? table->contentForRowAt({0, 0}).detailText + QStringLiteral(": ") +
                         table->contentForRowAt({0, 0}).text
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
