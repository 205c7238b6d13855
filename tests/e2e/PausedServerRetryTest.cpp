// SPDX-License-Identifier: Apache-2.0
// A save whose answer is lost is made once. The server is paused (SIGSTOP) while "Guardar" is
// tapped, past the application's request timeout: the save and the frame's own resend get no
// answer and the screen says the save failed. The server is woken (SIGCONT) and makes the save;
// "Guardar" again, the form unchanged, gets that save's answer: the screen says saved, and the
// backend holds one record. So for a client, a reservation and a payment.
//
// The server runs one worker thread, so its requests run one after another: once a read sees the
// first save's record, that save's answer is kept and the retry gets it rather than being told
// the first is still running.

#include "tests/e2e/ApplicationFixture.h"

#include <csignal>
#include <functional>

#include <sys/types.h>
#include <sys/wait.h>

namespace {

using namespace e2e;

// Holds the server stopped while it lives: it still takes connections and their requests into
// the kernel's queues, but answers nothing. Wakes it when it ends.
class PausedServer {
public:
    explicit PausedServer(pid_t pid) : pid_(pid) {
        if (::kill(pid_, SIGSTOP) != 0) return;
        int status = 0;
        pid_t waited = -1;
        do {
            waited = ::waitpid(pid_, &status, WUNTRACED);
        } while (waited < 0 && errno == EINTR);
        stopped_ = waited == pid_ && WIFSTOPPED(status);
    }
    ~PausedServer() { ::kill(pid_, SIGCONT); }
    PausedServer(const PausedServer&) = delete;
    PausedServer& operator=(const PausedServer&) = delete;

    bool stopped() const { return stopped_; }

private:
    pid_t pid_;
    bool stopped_ = false;
};

class PausedServerRetryTest : public ApplicationFixture {
protected:
    PausedServerRetryTest() { extraServerArguments = {"--threads", "1"}; }

    // A new account, signed in, at the main menu; the backend's view of it through api.
    void signedInManager() {
        ASSERT_NO_FATAL_FAILURE(createAccount());
        const CredentialsRef session = StoredSession::read();
        ASSERT_TRUE(session);
        user = session->idUsuario;
        api->useToken(user, session->token);
        const nlohmann::json center = backendJson("/api/centros/usuario/" + std::to_string(user));
        centre = center.value("idCentro", std::int64_t{0});
        ASSERT_NE(centre, 0) << center;
        ASSERT_TRUE(driver->topScreenAs<MainMenuViewController>());
    }

    nlohmann::json backendJson(const std::string& path) { return api->get(path, user).json(); }

    // The number of elements of the list at `path` (-1 when it is not a list).
    long backendCount(const std::string& path) {
        const nlohmann::json list = backendJson(path);
        return list.is_array() ? static_cast<long>(list.size()) : -1;
    }

    // Taps the right bar button while the server is paused: the screen must say `failure`.
    // Then wakes the server, waits until `made` sees the save made, and taps again: the screen
    // must say nothing, as after any save.
    void saveWhilePausedThenAgain(const QString& failure, const std::function<bool()>& made) {
        ASSERT_FALSE(made()) << "made before it was saved";
        {
            const ShortRequestTimeout timeout(std::chrono::milliseconds(400));
            const PausedServer paused(server->pid());
            ASSERT_TRUE(paused.stopped());
            driver->tapRightBarButton();
            const auto alert = driver->alert();
            ASSERT_TRUE(alert) << "a save with no answer said nothing";
            EXPECT_TRUE(alert->message.startsWith(failure)) << alert->message.toStdString();
            driver->closeAlert();
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        bool seen = false;
        for (int round = 0; round < 2000 && !seen && std::chrono::steady_clock::now() < deadline;
             ++round) {
            seen = made();
        }
        ASSERT_TRUE(seen) << "the woken server did not make the first save";
        driver->tapRightBarButton();
        expectNoAlert();
    }

    std::int64_t user = 0;
    std::int64_t centre = 0;
};

TEST_F(PausedServerRetryTest, AClientAReservationAndAPaymentSavedPastTheTimeoutAreMadeOnce) {
    ASSERT_NO_FATAL_FAILURE(signedInManager());
    const std::string clients = "/api/abonados/centro/" + std::to_string(centre);
    const std::string items = "/api/equipamiento/centro/" + std::to_string(centre);

    // The client.
    driver->tapRow(QStringLiteral("menuTableView"), {0, 0});
    ASSERT_TRUE(driver->topScreenAs<ClientsListControllers>());
    driver->tapRightBarButton();
    ASSERT_TRUE(driver->topScreenAs<ClientDetailsController>());
    driver->type(QStringLiteral("nombre"), QString::fromUtf8(kGarcia.nombre));
    driver->type(QStringLiteral("apellidos"), QString::fromUtf8(kGarcia.apellidos));
    driver->setDate(QStringLiteral("fechaNacimiento"),
                    localDate(kGarcia.fechaNacimiento, DatePattern::day));
    driver->type(QStringLiteral("numeroTelefono"), QString::fromUtf8(kGarcia.numeroTelefono));
    driver->type(QStringLiteral("email"), QString::fromUtf8(kGarcia.email));
    driver->type(QStringLiteral("importeCuota"), QString::fromUtf8(kGarcia.importeCuota));
    driver->type(QStringLiteral("ciudad"), QStringLiteral("Sevilla"));
    ASSERT_NO_FATAL_FAILURE(saveWhilePausedThenAgain(QStringLiteral("No se pudo crear el cliente"),
                                                     [&] { return backendCount(clients) > 0; }));
    ASSERT_TRUE(driver->topScreenAs<ClientsListControllers>());
    EXPECT_EQ(tableShown(), (std::vector<TableSection>{{"G", {rowOf(kGarcia)}}}));
    const nlohmann::json stored = backendJson(clients);
    ASSERT_EQ(stored.size(), 1u) << stored;
    const std::int64_t client = stored[0].value("idAbonado", std::int64_t{0});
    // The fee went after the client, once.
    EXPECT_EQ(backendJson("/api/cuotas/" + std::to_string(client)).value("importe", 0.0), 42.5);
    driver->tapBackButton();

    // The item, saved as usual, then its reservation.
    driver->tapRow(QStringLiteral("menuTableView"), {0, 1});
    ASSERT_TRUE(driver->topScreenAs<EquipmentListViewController>());
    driver->tapRightBarButton();
    ASSERT_TRUE(driver->topScreenAs<EquipmentDetailsViewController>());
    driver->type(QStringLiteral("equipmentNameField"), QStringLiteral("Pista de pádel 2"));
    driver->type(QStringLiteral("equipmentDescriptionField"), QStringLiteral("Cubierta"));
    driver->tapRightBarButton();
    expectNoAlert();
    ASSERT_TRUE(driver->topScreenAs<EquipmentListViewController>());
    driver->tapRow(QStringLiteral("tableView"), {0, 0});
    ASSERT_TRUE(driver->topScreenAs<EquipmentDetailsViewController>());
    driver->tapRightBarButton();  // Reservar
    ASSERT_TRUE(driver->topScreenAs<ReservationViewController>());
    driver->selectPickerRow(QStringLiteral("abonadoPickerLabel"), 0);
    const std::string tomorrow =
        formatDate(std::chrono::system_clock::now() + std::chrono::hours(24), DatePattern::day);
    const Date start = localDate(tomorrow + "T17:30:00", DatePattern::dayAndTime);
    driver->setDate(QStringLiteral("fromDatePicker"), start);
    driver->setDate(QStringLiteral("toDatePicker"), start + std::chrono::minutes(30));
    const auto reservations = [&] {
        const nlohmann::json list = backendJson(items);
        return list.is_array() && list.size() == 1 && list[0].contains("reservas")
                   ? static_cast<long>(list[0]["reservas"].size())
                   : -1L;
    };
    ASSERT_NO_FATAL_FAILURE(
        saveWhilePausedThenAgain(QStringLiteral("No se ha podido registrar la reserva"),
                                 [&] { return reservations() > 0; }));
    ASSERT_TRUE(driver->topScreenAs<EquipmentDetailsViewController>());
    auto* booked = driver->widget<TableView>(QStringLiteral("reservationsTable"));
    ASSERT_TRUE(booked);
    ASSERT_EQ(booked->numberOfSections(), 1);
    ASSERT_EQ(booked->numberOfRowsInSection(0), 1);
    EXPECT_EQ(booked->contentForRowAt({0, 0}).text, rowOf(kGarcia));
    EXPECT_EQ(booked->contentForRowAt({0, 0}).detailText,
              QString::fromStdString(reservationSpanText(start, start + std::chrono::minutes(30))));
    EXPECT_EQ(reservations(), 1);
    driver->tapBackButton();
    driver->tapBackButton();
    ASSERT_TRUE(driver->topScreenAs<MainMenuViewController>());

    // The payment of this month, from the pending list.
    driver->tapRow(QStringLiteral("menuTableView"), {0, 2});
    auto* payments = driver->topScreenAs<PaymentsViewController>();
    ASSERT_TRUE(payments);
    ASSERT_TRUE(payments->month && payments->year);
    const std::string paid = "/api/pagos/abonados/" + std::to_string(centre) + "/" +
                             std::to_string(*payments->month) + "/" +
                             std::to_string(*payments->year);
    driver->tapSegment(QStringLiteral("segmentController"), PaymentsViewController::pendingSegment);
    driver->tapRow(QStringLiteral("tableView"), {0, 0});
    ASSERT_TRUE(driver->topScreenAs<PaymentDetailsViewController>());
    EXPECT_EQ(driver->text(QStringLiteral("amountField")), "42,50 €");
    ASSERT_NO_FATAL_FAILURE(
        saveWhilePausedThenAgain(QStringLiteral("No se ha podido registrar el pago"),
                                 [&] { return backendCount(paid) > 0; }));
    ASSERT_EQ(driver->topScreen(), payments);
    EXPECT_EQ(tableShown(), (std::vector<TableSection>{{"G", {rowOf(kGarcia)}}}));
    const nlohmann::json payment = backendJson(paid);
    ASSERT_EQ(payment.size(), 1u) << payment;
    EXPECT_EQ(payment[0].value("importe", 0.0), 42.5);

    // Nothing more came of the lost answers.
    EXPECT_EQ(backendCount(clients), 1);
    EXPECT_EQ(reservations(), 1);
}

}  // namespace
