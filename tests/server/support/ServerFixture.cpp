// SPDX-License-Identifier: Apache-2.0
#include "tests/server/support/ServerFixture.h"

#include "model/sepa/CollectionDays.h"
#include "server/storage/OpenDatabase.h"
#include "tests/server/support/CollectionForms.h"

// Gives each test its own database with a running server on it, and offers steps that fill it
// through the HTTP API. SetUp makes the database and then starts the server; TearDown stops the
// server and inspects its end. The account steps build on one another, from a user with
// credentials to a manager with a centre and then to a centre with one of everything, each passing
// on the ids the server answered. Where a state cannot wait for the calendar, SQL is run directly
// on the same database.
void ServerTest::SetUp() {
    // Skipping returns from SetUp at once, so neither database nor server exists for such a test.
    if (!TestDatabase::available(GetParam())) {
        GTEST_SKIP() << TestDatabase::postgresMissing;
    }
    std::string failure;
    database = TestDatabase::make(GetParam(), failure);
    ASSERT_TRUE(database) << failure;
    startServer();
}

void ServerTest::TearDown() {
    api.reset();
    // GoogleTest runs TearDown after a skipped or failed SetUp too, when there may be no server.
    if (server) {
        EXPECT_EQ(server->stop(), 0);
        // Read after the stop, so that what the server writes while ending is searched as well.
        // "runtime error:" is how UndefinedBehaviorSanitizer words its reports, and "Sanitizer" is
        // part of the names of the others.
        const std::string log = server->standardError();
        EXPECT_EQ(log.find("runtime error:"), std::string::npos) << log;
        EXPECT_EQ(log.find("Sanitizer"), std::string::npos) << log;
        server.reset();
    }
}

SqlRows ServerTest::runSql(const std::string& statement, std::vector<SqlValue> parameters) {
    std::string error;
    // Opens a connection of its own for each call, apart from those of the server.
    const auto storage = openDatabase(database->location(), error);
    EXPECT_TRUE(storage) << error;
    SqlRows rows;
    // EXPECT_TRUE does not return, so a failed open must be caught here; the caller then gets no
    // rows.
    if (storage) {
        EXPECT_TRUE(storage->transaction(TransactionKind::write, [&](SqlSession& sql) {
            rows = sql.query(statement, parameters);
            return true;
        }));
    }
    return rows;
}

void ServerTest::bringCollectionDay(std::int64_t remittance) {
    runSql("UPDATE remittances SET fecha_cobro = $2 WHERE id = $1",
           {remittance, sepa::dayText(sepa::localToday())});
    // The date was changed behind the server's back, so the version of the centre that owns the
    // remittance is raised by hand.
    runSql(
        "UPDATE centres SET data_version = data_version + 1"
        " WHERE id = (SELECT centre_id FROM remittances WHERE id = $1)",
        {remittance});
}

void ServerTest::startServer(const std::vector<std::string>& extra,
                             const ServerProcess::Environment& environment) {
    // The client goes before the server it talks to, and the old server before a new one starts on
    // the same database. The checks in TearDown see only the server that is running at the end.
    api.reset();
    server.reset();
    // Tests make many accounts from one address; those that look at the limit give their own.
    std::vector<std::string> arguments = {"--database", database->location(),
                                          "--anonymous-per-minute", "1000000"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    std::string failure;
    server = ServerProcess::start(arguments, environment, failure);
    // Returns from startServer alone. In SetUp the fatal failure keeps the test body from running,
    // but a test that restarts the server goes on with server and api null.
    ASSERT_TRUE(server) << failure;
    // A new client is needed because the new server may have another port; the shared tokens carry
    // the sessions over.
    api = std::make_unique<ApiClient>(server->port(), tokens);
}

std::int64_t ServerTest::createAccount(const std::string& email, const std::string& password) {
    // There is no user yet to send the request as; the id in its answer is the sender of the next
    // one.
    const ApiAnswer user = api->post("/api/usuarios/crear", Forms::user(), std::nullopt);
    EXPECT_EQ(user.status, 200) << user.text;
    if (user.status != 200) {
        return 0;
    }
    const auto id = user.json().at("idUsuario").get<std::int64_t>();
    const ApiAnswer credentials =
        api->post("/api/credenciales/crear", Forms::credentials(email, password), id);
    EXPECT_EQ(credentials.status, 200) << email << ": " << credentials.text;
    // When only the credentials fail, the user already made stays in the database although 0 is
    // returned.
    return credentials.status == 200 ? id : 0;
}

Manager ServerTest::createManager(const std::string& email, const std::string& password) {
    Manager manager;
    manager.user = createAccount(email, password);
    // Without a user there is nobody to own a centre, so no request for one is sent.
    if (manager.user == 0) {
        return manager;
    }
    const ApiAnswer center =
        api->post("/api/centros/crear", Forms::center(manager.user), manager.user);
    EXPECT_EQ(center.status, 200) << center.text;
    if (center.status == 200) {
        manager.centre = center.json().at("idCentro").get<std::int64_t>();
    }
    return manager;
}

std::int64_t ServerTest::createClient(const Manager& manager, const std::string& nombre,
                                      const std::string& apellidos) {
    // The centre goes in the body and its manager is the sender, so manager must come from a
    // createManager that succeeded.
    const ApiAnswer answer = api->post(
        "/api/abonados/crear", Forms::client(manager.centre, nombre, apellidos), manager.user);
    EXPECT_EQ(answer.status, 200) << answer.text;
    return answer.status == 200 ? answer.json().at("idAbonado").get<std::int64_t>() : 0;
}

std::int64_t ServerTest::createEquipment(const Manager& manager, const std::string& nombre) {
    const ApiAnswer answer = api->post("/api/equipamiento/crear",
                                       Forms::equipment(manager.centre, nombre), manager.user);
    EXPECT_EQ(answer.status, 200) << answer.text;
    return answer.status == 200 ? answer.json().at("idEquipamiento").get<std::int64_t>() : 0;
}

FullCenter ServerTest::createFullCenter(const std::string& email, const std::string& password) {
    FullCenter full{
        .manager = createManager(email, password), .email = email, .password = password};
    // Refers to the member of full, not to a copy.
    const Manager& manager = full.manager;
    full.client = createClient(manager, "Olga", "Ortiz");
    full.item = createEquipment(manager, "Remo");
    EXPECT_EQ(
        api->post("/api/cuotas/crear", Forms::receipt(full.client, "25.0"), manager.user).status,
        200);
    // Checks an answer and takes one id from it. A failure gives 0 and does not stop the steps
    // below, so one refused request can bring further failures after it; the first one reported is
    // the one to look at.
    const auto idOf = [](const ApiAnswer& answer, const char* member) -> std::int64_t {
        EXPECT_EQ(answer.status, 200) << answer.text;
        return answer.status == 200 ? answer.json().at(member).get<std::int64_t>() : 0;
    };
    full.reservation =
        idOf(api->post("/api/equipamiento/reservar",
                       Forms::reservation(full.item, full.client, "2024-06-01T10:00:00",
                                          "2024-06-01T11:00:00"),
                       manager.user),
             "idReserva");
    full.payment = idOf(
        api->post("/api/pagos/crear",
                  Forms::payment(full.client, FullCenter::mes, FullCenter::anio), manager.user),
        "idPagoAbonado");
    namespace forms = collectionForms;
    EXPECT_EQ(api->put("/api/centros/cobro", forms::creditor(manager.centre), manager.user).status,
              200);
    EXPECT_EQ(api->put("/api/abonados/mandato", forms::mandate(full.client), manager.user).status,
              200);
    // Uses the current month, which is why a further remittance for the same client has to name
    // another one.
    full.remittance =
        idOf(api->post("/api/remesas/crear",
                       forms::remittance(manager.centre, forms::currentMonth(),
                                         forms::currentYear(), forms::earliestCollectionDate()),
                       manager.user),
             "idRemesa");
    // Its collection day has come, so that it can be collected.
    bringCollectionDay(full.remittance);
    // The creation's answer is used only for the remittance's id, so the remittance is fetched to
    // learn the id of its debit. The centre has a single client, whose debit is the first in the
    // list; at() throws if the list is empty.
    const ApiAnswer remittance =
        api->get("/api/remesas/" + std::to_string(full.remittance), manager.user);
    EXPECT_EQ(remittance.status, 200) << remittance.text;
    if (remittance.status == 200) {
        full.debit = remittance.json().at("adeudos").at(0).at("idAdeudo").get<std::int64_t>();
    }
    // A second user, created without a sender and left without credentials, so that a test can
    // still create them.
    full.userWithoutCredentials =
        idOf(api->post("/api/usuarios/crear", Forms::user(), std::nullopt), "idUsuario");
    return full;
}
