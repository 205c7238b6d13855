// SPDX-License-Identifier: Apache-2.0
// The application's services, unchanged, against the real centro-server on a fresh database of
// each engine: account creation, sign-in, clients, fees, equipment, a reservation and a payment,
// each in the session stored as the screens store it, and logout.

#include <cstdlib>

#include <gtest/gtest.h>

#include "model/Center.h"
#include "model/Client.h"
#include "model/Credentials.h"
#include "model/Equipment.h"
#include "model/Payment.h"
#include "model/Receipt.h"
#include "model/Reservation.h"
#include "model/StoredSession.h"
#include "model/User.h"
#include "platform/DateText.h"
#include "services/CenterService.h"
#include "services/ClientsService.h"
#include "services/CredentialsService.h"
#include "services/EquipmentsService.h"
#include "services/PaymentsService.h"
#include "services/ReceiptsService.h"
#include "services/RequestFrame.h"
#include "services/ReservationService.h"
#include "services/UsuariosService.h"
#include "tests/server/support/ServerProcess.h"
#include "tests/server/support/TestDatabase.h"
#include "tests/support/ScratchConfigHome.h"

namespace {

// Runs every test once per engine, with a new database and server each time. The services find the
// server through CENTRO_BACKEND_URL and work in the stored session, which createAccount and signIn
// replace. So the last of these two to succeed decides in whose name the following calls are made,
// whatever user id they pass.
class ServicesEndToEndTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        // The skip returns from SetUp and the test body is not run. TearDown still runs, and
        // removing a variable that was never set does no harm.
        if (!TestDatabase::available(GetParam())) {
            GTEST_SKIP() << TestDatabase::postgresMissing;
        }
        std::string failure;
        database = TestDatabase::make(GetParam(), failure);
        ASSERT_TRUE(database) << failure;
        server = ServerProcess::start({"--database", database->location()}, {}, failure);
        ASSERT_TRUE(server) << failure;
        const std::string url = "http://127.0.0.1:" + std::to_string(server->port());
        // Set after the start because the port comes from the running server; the last argument
        // lets it replace a value already there.
        setenv("CENTRO_BACKEND_URL", url.c_str(), 1);
    }

    // Runs before the members are destroyed, so the address is withdrawn while the server object
    // still exists.
    void TearDown() override { unsetenv("CENTRO_BACKEND_URL"); }

    // A text that does not parse makes value() throw, which ends the test as failed; these helpers
    // are meant for literals.
    static Date day(const char* text) { return parseDate(text, DatePattern::day).value(); }
    static Date moment(const char* text) {
        return parseDate(text, DatePattern::dayAndTime).value();
    }

    // Account creation as the account screen does it: user, credentials, the centre in the
    // session the credentials started, and that session stored.
    struct Account {
        // Shared with createAccount's own objects, which the services filled in, so the ids given
        // by the backend can be read from here.
        UserRef user;
        CenterRef center;
    };
    // The order is fixed, since each step uses what the one before returned: the user gives an id
    // and a setup token, the credentials take both and give the session token, and the centre is
    // created with that token.
    Account createAccount(const std::string& email, const std::string& password) {
        auto user = std::make_shared<User>("Marta", "Iglesias Vidal", day("1985-04-12"), "España");
        user->codigoPostal = 41001;
        user->ciudad = "Sevilla";
        user->provincia = "Sevilla";
        std::string setupToken;
        // Compares pointers: the service hands back the very object it was given, with the new id
        // written into it.
        EXPECT_EQ(UsuariosService::createUser(user, &setupToken), user);
        EXPECT_GT(user->idUsuario, 0);
        EXPECT_FALSE(setupToken.empty());

        const CredentialsRef credentials = Credentials::make(user->idUsuario, email, password);
        EXPECT_EQ(CredentialsService::createCredentials(credentials, setupToken)->idUsuario,
                  user->idUsuario);
        // The token is written into the object passed in, not only into the returned one; the
        // centre's creation and the stored session both read it from here.
        EXPECT_FALSE(credentials->token.empty());

        auto center =
            std::make_shared<Center>(user->idUsuario, "Polideportivo Río", "Polideportivo",
                                     "Paseo de la Ribera 4", "Sevilla", "Sevilla", "España",
                                     "41010", false, "954000111", "info@polideportivo-rio.es");
        // The token is passed explicitly because this session is not stored until the centre
        // exists.
        EXPECT_EQ(CenterService::createCenters(center, UserId(user->idUsuario), credentials->token),
                  center);
        EXPECT_GT(center->idCentro, 0);
        // Replaces whatever session was stored before, so a second createAccount switches the
        // later calls to the second manager.
        StoredSession::write(*credentials);
        return {user, center};
    }

    // Sign-in as the login screen does it: the session stored when the backend accepts.
    std::int64_t signIn(const std::string& email, const std::string& password) {
        // The id is not known at sign-in, so 0 goes in and the answer carries the real one. A
        // refusal comes back as an object whose id is still 0, not as null.
        const CredentialsRef signedIn =
            CredentialsService::login(Credentials::make(0, email, password));
        // A refused sign-in leaves the earlier session stored, so the wrong password tried first
        // in the test below costs nothing.
        if (signedIn->idUsuario != 0) StoredSession::write(*signedIn);
        return signedIn->idUsuario;
    }

    ScratchConfigHome configHome;  // the stored session of this test alone
    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<ServerProcess> server;
};

TEST_P(ServicesEndToEndTest, AManagersWholeDay) {
    const Account account = createAccount("marta@polideportivo-rio.es", "pista-azul-7");
    const UserId me(account.user->idUsuario);
    const CenterId center(account.center->idCentro);

    // Sign-in: the right pair gives the user, letter case of the address aside; a wrong
    // password gives 0.
    EXPECT_EQ(signIn("marta@polideportivo-rio.es", "pista-roja-7"), 0);
    EXPECT_EQ(signIn("Marta@Polideportivo-Rio.es", "pista-azul-7"), me.value);

    const Loaded<CenterRef> lookedUp = CenterService::getCenter(me);
    // A Loaded holds either a value or the reason there is none, so it is tested before it is
    // dereferenced.
    ASSERT_TRUE(lookedUp);
    const CenterRef& found = *lookedUp;
    EXPECT_EQ(found->idCentro, center.value);
    EXPECT_EQ(found->idGestor, me.value);
    EXPECT_EQ(found->nombreCentro, "Polideportivo Río");
    EXPECT_EQ(found->codigoPostal, "41010");
    EXPECT_FALSE(found->privado);

    // Clients, each written back with the id the backend gave it.
    auto ines = std::make_shared<Client>("Inés", "Ávila Ruiz", "Calle Feria 3", "Sevilla",
                                         "Sevilla", "España", "41003", "ines@correo.example",
                                         "600111222", day("1990-05-12"));
    // The constructor does not take the centre, so it is set apart, before the client is sent.
    ines->idCentroDeportivo = center.value;
    auto pablo = std::make_shared<Client>("Pablo", "de la Cruz", "Calle Betis 9", "Sevilla",
                                          "Sevilla", "España", "41010", "pablo@correo.example",
                                          "600333444", day("2001-12-31"));
    pablo->idCentroDeportivo = center.value;
    ASSERT_TRUE(ClientsService::createClient(ines, me));
    ASSERT_TRUE(ClientsService::createClient(pablo, me));
    EXPECT_GT(ines->idAbonado, 0);
    // Ids grow in order of creation, and Inés was created first.
    EXPECT_GT(pablo->idAbonado, ines->idAbonado);

    const Loaded<std::vector<ClientRef>> listed = ClientsService::getClientsCenter(center, me);
    ASSERT_TRUE(listed);
    const std::vector<ClientRef>& clients = *listed;
    ASSERT_EQ(clients.size(), 2u);
    // Inés comes first by creation and by surname alike. Plain byte order would put her second, as
    // "Á" begins with 0xC3 in UTF-8 and "d" is 0x64.
    EXPECT_EQ(clients[0]->idAbonado, ines->idAbonado);
    EXPECT_EQ(clients[0]->apellidos, "Ávila Ruiz");
    // Compared as formatted text, so only the calendar day counts.
    EXPECT_EQ(formatDate(clients[0]->fechaNacimiento.value(), DatePattern::day), "1990-05-12");
    EXPECT_EQ(clients[1]->apellidos, "de la Cruz");
    EXPECT_EQ(clients[1]->idCentroDeportivo, center.value);

    pablo->email = "pablo.cruz@correo.example";
    // Finds the record by the id that createClient wrote into the same object. The read that
    // follows shows the change was stored and the birth date kept.
    EXPECT_TRUE(ClientsService::updateClient(pablo, me));
    const Loaded<ClientRef> read =
        ClientsService::getClientInformation(ClientId(pablo->idAbonado), me);
    ASSERT_TRUE(read);
    const ClientRef& readBack = *read;
    EXPECT_EQ(readBack->email, "pablo.cruz@correo.example");
    EXPECT_EQ(formatDate(readBack->fechaNacimiento.value(), DatePattern::day), "2001-12-31");

    // Fees: one per client, the second replaces the first.
    EXPECT_TRUE(ReceiptsService::getReceiptForUser(me, ClientId(ines->idAbonado)).notFound());
    EXPECT_TRUE(ReceiptsService::createReceipt(
        me, std::make_shared<Receipt>(ines->idAbonado, 30.0, "Mensual")));
    EXPECT_TRUE(ReceiptsService::createReceipt(
        me, std::make_shared<Receipt>(ines->idAbonado, 45.5, "Mensual")));
    const Loaded<ReceiptRef> feeRead =
        ReceiptsService::getReceiptForUser(me, ClientId(ines->idAbonado));
    ASSERT_TRUE(feeRead);
    const ReceiptRef& fee = *feeRead;
    EXPECT_EQ(fee->idAbonado, ines->idAbonado);
    // Exact comparison works because 45.5 has an exact binary form; 30.0 here would mean the
    // second fee had not replaced the first.
    EXPECT_EQ(fee->importe, 45.5);
    EXPECT_EQ(fee->periodicidad, "Mensual");

    // Equipment and a reservation; an overlapping one is refused.
    EXPECT_TRUE(EquipmentsService::createEquipment(
        me, std::make_shared<Equipment>(0, center.value, "Pista de pádel", "Cubierta, con luz")));
    // The item was passed as a temporary with id 0, so its real id can only be learnt from the
    // list.
    std::vector<EquipmentRef> items = *EquipmentsService::getEquipmentsForCenter(center, me);
    ASSERT_EQ(items.size(), 1u);
    // Its own reference to the item: it stays valid when items is loaded again below, but keeps
    // showing the state without reservations.
    const EquipmentRef court = items[0];
    EXPECT_GT(court->idEquipamiento, 0);
    EXPECT_EQ(court->nombreEquipamiento, "Pista de pádel");
    EXPECT_TRUE(court->reservas.empty());
    const Date from = moment("2019-05-04T17:30:00");
    const Date until = moment("2019-05-04T18:00:00");
    EXPECT_TRUE(ReservationService::createReservationForEquipment(
        me, std::make_shared<Reservation>(court->idEquipamiento, 0, ines->idAbonado, from, until)));
    // Asks for 17:45 to 18:15 while 17:30 to 18:00 is taken. The quarter of an hour from 17:45 to
    // 18:00 is shared, so the backend answers 409, even though the client is another.
    EXPECT_EQ(ReservationService::createReservationForEquipment(
                  me, std::make_shared<Reservation>(court->idEquipamiento, 0, pablo->idAbonado,
                                                    moment("2019-05-04T17:45:00"),
                                                    moment("2019-05-04T18:15:00")))
                  .status,
              409);
    items = *EquipmentsService::getEquipmentsForCenter(center, me);
    ASSERT_EQ(items.size(), 1u);
    // Still one: the refused reservation left nothing behind.
    ASSERT_EQ(items[0]->reservas.size(), 1u);
    const ReservationRef reservation = items[0]->reservas[0];
    EXPECT_GT(reservation->idReserva, 0);
    EXPECT_EQ(reservation->idEquipamiento, court->idEquipamiento);
    EXPECT_EQ(reservation->idAbonado, ines->idAbonado);
    // The times come back from the backend as the same instants that were sent.
    EXPECT_EQ(reservation->reservaDesde, from);
    EXPECT_EQ(reservation->reservaHasta, until);

    // Payments of March 2099, after both joined: both pending, then Pablo pays, once.
    std::vector<PaymentRef> pending = *PaymentsService::getPendingPayments(center, me, 3, 2099);
    ASSERT_EQ(pending.size(), 2u);
    // A pending entry stands for a payment not made yet, so it has no id of its own.
    EXPECT_EQ(pending[0]->idPagoAbonado, 0);
    // On a payment, idAbonado is the whole client and not a number, hence the name twice.
    EXPECT_EQ(pending[0]->idAbonado->idAbonado, ines->idAbonado);
    EXPECT_TRUE(PaymentsService::getPaidPayments(center, me, 3, 2099)->empty());
    EXPECT_TRUE(PaymentsService::createPayment(me, Payment::make(0, pablo, 3, 2099)));
    // The same client and month again: the backend refuses, and the list read next still holds a
    // single payment.
    EXPECT_FALSE(PaymentsService::createPayment(me, Payment::make(0, pablo, 3, 2099)));
    const std::vector<PaymentRef> paid = *PaymentsService::getPaidPayments(center, me, 3, 2099);
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_GT(paid[0]->idPagoAbonado, 0);
    EXPECT_EQ(paid[0]->mes, 3);
    EXPECT_EQ(paid[0]->anio, 2099);
    EXPECT_EQ(paid[0]->idAbonado->idAbonado, pablo->idAbonado);
    EXPECT_EQ(paid[0]->idAbonado->nombre, "Pablo");
    EXPECT_EQ(paid[0]->idAbonado->apellidos, "de la Cruz");
    // The payment moves Pablo from one list to the other, which leaves Inés alone among the
    // pending.
    pending = *PaymentsService::getPendingPayments(center, me, 3, 2099);
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0]->idAbonado->idAbonado, ines->idAbonado);

    // Logout ends the session: the next operation is refused, and the frame notes it (with no
    // screen observing here to take the note first).
    RequestFrame::onSessionRefused(nullptr);
    // Clears a note left by an earlier request, so the one taken at the end can only come from the
    // call made after logout.
    RequestFrame::takeSessionRefusal();
    EXPECT_TRUE(CredentialsService::logout(me));
    // The stored session is no longer accepted, so the lookup that worked at the start now gives
    // 401.
    EXPECT_EQ(CenterService::getCenter(me).status(), 401);
    EXPECT_TRUE(RequestFrame::takeSessionRefusal());
}

TEST_P(ServicesEndToEndTest, AnotherManagerSeesNothingOfTheCenter) {
    const Account first = createAccount("primera@correo.example", "clave-uno");
    auto client = std::make_shared<Client>("Ana", "Abad", "", "", "", "", "", "", "600000000",
                                           day("1999-09-09"));
    client->idCentroDeportivo = first.center->idCentro;
    // Has to come before the second account is created, while the first manager's session is still
    // the stored one.
    ASSERT_TRUE(ClientsService::createClient(client, UserId(first.user->idUsuario)));

    const Account second = createAccount("segunda@correo.example", "clave-dos");
    const UserId other(second.user->idUsuario);
    const CenterId firstCenter(first.center->idCentro);
    // In the second manager's session, stored last.
    EXPECT_FALSE(ClientsService::getClientsCenter(firstCenter, other));
    EXPECT_FALSE(ClientsService::getClientInformation(ClientId(client->idAbonado), other));
    EXPECT_FALSE(ReceiptsService::createReceipt(
        other, std::make_shared<Receipt>(client->idAbonado, 1.0, "Mensual")));
    EXPECT_FALSE(PaymentsService::createPayment(other, Payment::make(0, client, 1, 2100)));
    EXPECT_FALSE(PaymentsService::getPendingPayments(firstCenter, other, 1, 2100));
    // Nor in the second manager's session as the first manager.
    const UserId firstUser(first.user->idUsuario);
    // The reverse case: the id is the centre's real manager but the session is not, so the id
    // alone opens nothing.
    EXPECT_FALSE(CenterService::getCenter(firstUser));
    // Signed in again, the first manager still sees its client unpaid and without a fee.
    EXPECT_EQ(signIn("primera@correo.example", "clave-uno"), firstUser.value);
    EXPECT_EQ((*CenterService::getCenter(firstUser))->idCentro, firstCenter.value);
    // Shows that the payment refused above was not recorded: for January 2100 the client is still
    // pending.
    EXPECT_EQ(PaymentsService::getPendingPayments(firstCenter, firstUser, 1, 2100)->size(), 1u);
    // Likewise for the refused fee of 1.0: no fee was stored.
    EXPECT_TRUE(
        ReceiptsService::getReceiptForUser(firstUser, ClientId(client->idAbonado)).notFound());
}

// EngineName gives each run its name, so a failure tells which engine it came from. Where
// PostgreSQL is not available, SetUp skips its runs.
INSTANTIATE_TEST_SUITE_P(Engines, ServicesEndToEndTest,
                         ::testing::Values(Engine::sqlite, Engine::postgresql), EngineName());

}  // namespace
