// SPDX-License-Identifier: Apache-2.0
// A database left by each earlier version of the schema, on both engines: a centre's data written
// with the statements of that version, then the database opened by this program, which runs the
// steps it lacks. What the manager kept must read back through the stores meaning what it meant.
// And servers that open one database at the same moment, each of them bringing it up to date.

#include <cstdint>
#include <functional>
#include <latch>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <tuple>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "server/Access.h"
#include "server/domain/UnixTime.h"
#include "server/http/ServerExchange.h"
#include "server/storage/AccountStore.h"
#include "server/storage/ClientStore.h"
#include "server/storage/EquipmentStore.h"
#include "server/storage/OpenDatabase.h"
#include "server/storage/PaymentStore.h"
#include "server/storage/SessionStore.h"
#include "tests/server/support/TestDatabase.h"

namespace {

// The end of one version of the schema: how many steps each engine had run. Steps are only ever
// added after the last, so these points stay where they are.
struct EarlierSchema {
    // Becomes part of the test's name, where GoogleTest allows only letters, digits and
    // underscores.
    const char* name;
    // Compared by the keeps functions below. It is not what the schema_version table holds: that
    // is the number of steps run.
    int version;
    // Cumulative counts, given to openDatabase to stop there. The engines may differ: version 4
    // ends at step 25 on SQLite and at 22 on PostgreSQL.
    std::size_t sqliteSteps;
    std::size_t postgresSteps;
};

// Kept in order, oldest first: other tests below take entries 0 and 6 by position.
constexpr EarlierSchema earlierSchemas[] = {
    {"Version1", 1, 12, 12},  // the first tables
    {"Version2", 2, 13, 13},  // the clients' creation months
    {"Version3", 3, 19, 19},  // sessions, sign-in failures, unfinished users
    {"Version4", 4, 25, 22},  // voided payments kept
    {"Version5", 5, 26, 26},  // SQLite: each client's months indexed; PostgreSQL: paid months
    {"Version6", 6, 31, 27},  // SQLite: paid months; PostgreSQL: the month's live payments indexed
    {"Version7", 7, 36, 31},  // each client's fee beside it
    {"Version8", 8, 38, 33},  // idempotency keys
};

// Test names and messages show the version by its name.
void PrintTo(const EarlierSchema& schema, std::ostream* out) { *out << schema.name; }

// What versions 2, 3 and 4 brought to the data.
bool keepsCreationMonths(const EarlierSchema& schema) { return schema.version >= 2; }
// Also decides whether a session is written, as sessions came with the same version.
bool keepsUnfinishedUsers(const EarlierSchema& schema) { return schema.version >= 3; }
bool keepsVoids(const EarlierSchema& schema) { return schema.version >= 4; }

// Mixed case on purpose: writeManager stores a lower-case key beside it, and the test looks the
// manager up in yet another mix of cases.
const std::string managerEmail = "Ana.Gestora@Correo.example";
const std::string managerHash = "$argon2id$v=19$m=65536,t=2,p=1$c2FsLWRlLXBydWViYQ$aGFzaA";
const std::string sessionDigest = "c2VzaW9uLWRlLWFuYQ";

// The ids of what the manager had written.
struct Kept {
    // Filled in by writeManager and writeEarlierData; the checks after the upgrade look for these
    // same ids, so a row that was renumbered would fail them.
    std::int64_t manager = 0;
    std::int64_t abandoned = 0;  // a user whose account creation stopped after its first step
    std::int64_t center = 0;
    std::int64_t luis = 0;        // there before creation months were kept, with a fee
    std::int64_t marta = 0;       // there before creation months were kept, no fee, never paid
    std::int64_t nuria = 0;       // joined in June 2026 (where the version kept it), with a fee
    // Where voids are kept, this is the id of the second May payment, as the first is voided.
    std::int64_t mayPayment = 0;  // Luis's live payment of May
    std::int64_t item = 0;
    std::int64_t reservation = 0;
};

// 200 for a success, the refusal's status otherwise.
template <class T>
int statusOf(const Outcome<T>& outcome) {
    // The inner call goes to the overload that turns an error's kind into a status, not back to
    // this template.
    return outcome.ok() ? 200 : statusOf(outcome.error().kind);
}

// Puts all twelve fields in one text, so that a single comparison covers the whole row and a
// failure shows which field moved.
std::string joined(const ClientEntry& client) {
    return std::to_string(client.idAbonado) + "|" + std::to_string(client.idCentroDeportivo) + "|" +
           client.nombre + "|" + client.apellidos + "|" + client.direccion + "|" + client.ciudad +
           "|" + client.provincia + "|" + client.pais + "|" + client.codigoPostal + "|" +
           client.email + "|" + client.numeroTelefono + "|" + client.fechaNacimiento;
}

// Keeps the order of the list, so comparisons with its result check the order as well as the
// members.
std::vector<std::int64_t> clientsOf(const std::vector<PaymentEntry>& payments) {
    std::vector<std::int64_t> ids;
    for (const PaymentEntry& payment : payments) ids.push_back(payment.idAbonado.idAbonado);
    return ids;
}

// Each client's months owed, as (client, {anio * 100 + mes, ...}).
using Debts = std::vector<std::pair<std::int64_t, std::vector<std::int64_t>>>;
// Turns each month into one number that sorts and reads easily: April 2026 is 2026 * 100 + 4 =
// 202604.
Debts keysOf(const std::vector<ClientDebt>& debts) {
    Debts keys;
    for (const ClientDebt& debt : debts) {
        std::vector<std::int64_t> months;
        for (const OwedMonth& month : debt.meses) months.push_back(month.anio * 100 + month.mes);
        keys.emplace_back(debt.idAbonado, months);
    }
    return keys;
}

std::string nameOf(const ::testing::TestParamInfo<std::tuple<Engine, EarlierSchema>>& info) {
    return engineName(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
}

// Runs once for each pair of engine and earlier version. SetUp only makes an empty database; the
// test opens it first with steps() as the limit, writes the old data, closes it and opens it again
// without a limit, which runs the remaining steps.
class SchemaUpgradeTest : public ::testing::TestWithParam<std::tuple<Engine, EarlierSchema>> {
protected:
    void SetUp() override {
        if (!TestDatabase::available(engine())) {
            GTEST_SKIP() << TestDatabase::postgresMissing;
        }
        std::string failure;
        fresh = TestDatabase::make(engine(), failure);
        // A fatal failure in SetUp keeps the test body from running, so the body can use fresh
        // without checking it.
        ASSERT_TRUE(fresh) << failure;
    }

    Engine engine() const { return std::get<0>(GetParam()); }
    const EarlierSchema& schema() const { return std::get<1>(GetParam()); }
    std::size_t steps() const {
        return engine() == Engine::sqlite ? schema().sqliteSteps : schema().postgresSteps;
    }

    // Runs body in one transaction that must commit.
    void write(const std::function<void(SqlSession&)>& body) {
        // An ASSERT inside body leaves only body, and the transaction still commits; the one here
        // leaves only write. A caller that depends on the writes has to check for fatal failures
        // itself.
        ASSERT_TRUE(database->transaction(TransactionKind::write, [&](SqlSession& sql) {
            try {
                body(sql);
            } catch (const std::bad_variant_access&) {
                // Reading the value of a refused outcome throws; caught here, it becomes a failure
                // of this test and the transaction still ends normally.
                ADD_FAILURE() << "a store refused where a value was expected";
            }
            return true;
        }));
    }

    // The statement must end in RETURNING id, as the new row's id is read from the first column of
    // the first row.
    std::int64_t insert(SqlSession& sql, std::string_view statement,
                        std::initializer_list<SqlValue> values) {
        return sql.query(statement, values).at(0).integer(0);
    }

    static constexpr std::string_view insertUser =
        "INSERT INTO users (id, nombre, apellidos, fecha_nacimiento, codigo_postal, ciudad,"
        " provincia, pais) VALUES ($1, $2, $3, $4, $5, $6, $7, $8) RETURNING id";

    // The manager, with credentials and a centre, as every version of the schema keeps them.
    void writeManager(SqlSession& sql, Kept& kept) {
        // User ids are drawn at random, up to 2^53 - 1.
        kept.manager = insert(sql, insertUser,
                              {std::int64_t{9007199254740991}, "Ana", "Gestora Pérez", "1980-02-29",
                               std::int64_t{28013}, "Madrid", "Madrid", "España"});
        // The address is stored as typed, and again in lower case as the key.
        sql.query(
            "INSERT INTO credentials (user_id, email, email_key, password_hash)"
            " VALUES ($1, $2, $3, $4)",
            {kept.manager, managerEmail, "ana.gestora@correo.example", managerHash});
        // privado goes in as the integer 1 and is expected back from the store as true.
        kept.center = insert(
            sql,
            "INSERT INTO centres (manager_id, nombre_centro, tipo_centro, direccion, ciudad,"
            " provincia, pais, codigo_postal, privado, numero_telefono, email_contacto)"
            " VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11) RETURNING id",
            {kept.manager, "Polideportivo Norte", "Gimnasio", "Calle Mayor 1", "Madrid", "Madrid",
             "España", "28013", std::int64_t{1}, "910000000", "norte@correo.example"});
    }

    // The centre as its manager had kept it, written with the statements of the earlier version.
    Kept writeEarlierData() {
        // Every value that the later checks expect starts here, so a change to a name, month or
        // amount has to be carried over to them. Only columns and tables that the version already
        // has may be used, hence the branches on keepsCreationMonths, keepsUnfinishedUsers and
        // keepsVoids.
        Kept kept;
        write([&](SqlSession& sql) {
            writeManager(sql, kept);
            // A user with neither credentials nor a centre, as left by an account creation that
            // went no further.
            kept.abandoned = insert(sql, insertUser,
                                    {std::int64_t{4503599627370497}, "Sin", "Cuenta", "1990-01-01",
                                     std::int64_t{1}, "", "", ""});
            if (keepsUnfinishedUsers(schema())) {
                // Waiting since long ago; the manager's own row went with its credentials.
                sql.query("INSERT INTO unfinished_users (user_id, created_at) VALUES ($1, 1000)",
                          {kept.abandoned});
                // $3 serves for both times, a minute ago, so the session is a recent one when it
                // is looked up after the upgrade.
                sql.query(
                    "INSERT INTO sessions (token_hash, user_id, created_at, last_used)"
                    " VALUES ($1, $2, $3, $3)",
                    {sessionDigest, kept.manager, unixSeconds() - 60});
            }

            // Left open after the last common column, so that the creation month can be added
            // where the version has it.
            const std::string client =
                "INSERT INTO clients (centre_id, nombre, apellidos, direccion, ciudad, provincia,"
                " pais, codigo_postal, email, numero_telefono, fecha_nacimiento";
            // Luis and Marta came from before creation months were kept, at every version.
            const std::string withoutMonth =
                client + ") VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11) RETURNING id";
            kept.luis = insert(
                sql, withoutMonth,
                {kept.center, "Luis", "Álvarez Ruiz", "Calle del Olmo 3, 2º", "Madrid", "Madrid",
                 "España", "28014", "luis@correo.example", "600111222", "1975-12-31"});
            // Marta's empty texts, missing fee and missing payments cover the cases where the
            // upgrade finds nothing to carry over.
            kept.marta =
                insert(sql, withoutMonth,
                       {kept.center, "Marta", "Núñez", "", "", "", "", "", "", "", "2001-06-15"});
            // A named list keeps its values alive as long as itself, so either branch below can
            // still read them. The apostrophe in the surname must come through unchanged.
            const std::initializer_list<SqlValue> nuria = {
                kept.center, "Nuria", "O'Connor", "", "Getafe", "", "", "", "", "", "1999-03-01"};
            if (keepsCreationMonths(schema())) {
                // Copied to a vector because an initializer list cannot grow; for the same reason
                // the query is called directly and not through insert.
                std::vector<SqlValue> values(nuria);
                values.emplace_back(std::int64_t{202606});
                kept.nuria = sql.query(client +
                                           ", created_month) VALUES ($1, $2, $3, $4, $5, $6, $7,"
                                           " $8, $9, $10, $11, $12) RETURNING id",
                                       values)
                                 .at(0)
                                 .integer(0);
            } else {
                // Without the column Nuria looks like Luis and Marta, a client who was always
                // there. The checks tell the two cases apart by dated.
                kept.nuria = insert(sql, withoutMonth, nuria);
            }

            const std::string_view fee =
                "INSERT INTO fees (client_id, importe, periodicidad) VALUES ($1, $2, $3)"
                " ON CONFLICT (client_id) DO UPDATE SET importe = excluded.importe,"
                " periodicidad = excluded.periodicidad";
            sql.query(fee, {kept.luis, 25.0, "Mensual"});
            // The second insert meets Luis's existing row and replaces its amount, so 30.5 is the
            // fee that the upgrade finds.
            sql.query(fee, {kept.luis, 30.5, "Mensual"});  // raised since
            sql.query(fee, {kept.nuria, 20.0, "Trimestral"});

            // No amount is given: the upgrade has to supply one from the client's fee.
            const std::string_view pay =
                "INSERT INTO payments (client_id, mes, anio) VALUES ($1, $2, $3) RETURNING id";
            // Luis pays March and May and leaves April open, a gap that the list of debts must
            // show after the upgrade.
            insert(sql, pay, {kept.luis, std::int64_t{3}, std::int64_t{2026}});
            kept.mayPayment = insert(sql, pay, {kept.luis, std::int64_t{5}, std::int64_t{2026}});
            insert(sql, pay, {kept.nuria, std::int64_t{6}, std::int64_t{2026}});
            if (keepsVoids(schema())) {
                // April paid by mistake and voided; May voided and paid again.
                const std::string_view voidIt =
                    "UPDATE payments SET voided_at = CURRENT_TIMESTAMP WHERE id = $1";
                // The payment is inserted first and its id handed to the update. April ends unpaid
                // at every version, voided here or not paid at all, so the checks need no branch
                // for it.
                sql.query(voidIt,
                          {insert(sql, pay, {kept.luis, std::int64_t{4}, std::int64_t{2026}})});
                // The first May payment is voided before the second goes in, leaving one live
                // payment for the month, whose id then replaces the old one in mayPayment.
                sql.query(voidIt, {kept.mayPayment});
                kept.mayPayment =
                    insert(sql, pay, {kept.luis, std::int64_t{5}, std::int64_t{2026}});
            }

            kept.item = insert(sql,
                               "INSERT INTO equipment (centre_id, nombre, descripcion)"
                               " VALUES ($1, $2, $3) RETURNING id",
                               {kept.center, "Bicicleta estática", "Sala 2, junto a la ventana"});
            // The keys are the timestamps without their separators: 2026-07-01T10:00:00 becomes
            // 20260701100000. The overlap check after the upgrade works against this row.
            kept.reservation =
                insert(sql,
                       "INSERT INTO reservations (equipment_id, client_id, desde, hasta, desde_key,"
                       " hasta_key) VALUES ($1, $2, $3, $4, $5, $6) RETURNING id",
                       {kept.item, kept.luis, "2026-07-01T10:00:00", "2026-07-01T11:30:00",
                        std::int64_t{20260701100000}, std::int64_t{20260701113000}});
        });
        return kept;
    }

    std::unique_ptr<TestDatabase> fresh;
    // Declared after fresh and therefore destroyed before it, so the connection is closed by the
    // time the test database goes.
    std::unique_ptr<Database> database;
};

// Reads everything back through today's stores, then changes it through them, then clears
// unfinished accounts. The three parts build on one another: the second expects the debts and fees
// of the first with its own changes added.
TEST_P(SchemaUpgradeTest, AManagersDataMeansWhatItMeantAfterTheUpgrade) {
    std::string error;
    database = openDatabase(fresh->location(), error, steps());
    ASSERT_TRUE(database) << error;
    // Confirms that opening stopped at the wanted step; had it gone on to the end, the old
    // statements would not be tested on an old schema.
    write([&](SqlSession& sql) {
        EXPECT_EQ(sql.query("SELECT version FROM schema_version").at(0).integer(0),
                  static_cast<std::int64_t>(steps()));
    });
    Kept kept;
    // writeEarlierData asserts inside helpers, which return on failure without ending the test;
    // this stops it before the checks run on ids that are still 0.
    ASSERT_NO_FATAL_FAILURE(kept = writeEarlierData());
    // Closed before it is opened again, so that the remaining steps run on a database nobody else
    // holds.
    database.reset();
    database = openDatabase(fresh->location(), error);
    ASSERT_TRUE(database) << error;

    const std::int64_t manager = kept.manager;
    // Only Nuria's creation month depends on this; each expectation that differs between versions
    // turns on it.
    const bool dated = keepsCreationMonths(schema());
    write([&](SqlSession& sql) {
        // The manager signs in with the address in any letter case, and acts on its centre.
        const auto credentials = AccountStore::findCredentials(sql, "ANA.gestora@correo.EXAMPLE");
        ASSERT_TRUE(credentials);
        EXPECT_EQ(credentials->idUsuario, manager);
        EXPECT_EQ(credentials->passwordHash, managerHash);
        const Outcome<Center> center =
            AccountStore::centerOfManager(sql, Access(sql, manager), manager);
        ASSERT_TRUE(center.ok()) << center.error().message;
        EXPECT_EQ(center.value().idCentro, kept.center);
        EXPECT_EQ(center.value().nombreCentro, "Polideportivo Norte");
        EXPECT_TRUE(center.value().privado);
        EXPECT_EQ(center.value().emailContacto, "norte@correo.example");

        std::vector<ClientEntry> clients;
        ASSERT_TRUE(ClientStore::eachOfCenter(
                        sql, Access(sql, manager), kept.center,
                        [&](const ClientView& c) {
                            // Each field is copied into a string of its own, so the entries do not
                            // depend on the view outliving the callback.
                            clients.push_back({c.idAbonado, c.idCentroDeportivo,
                                               std::string(c.nombre), std::string(c.apellidos),
                                               std::string(c.direccion), std::string(c.ciudad),
                                               std::string(c.provincia), std::string(c.pais),
                                               std::string(c.codigoPostal), std::string(c.email),
                                               std::string(c.numeroTelefono),
                                               std::string(c.fechaNacimiento)});
                        })
                        .ok());
        // The checks below use positions, with Luis first, then Marta, then Nuria.
        ASSERT_EQ(clients.size(), 3u);
        EXPECT_EQ(joined(clients[0]), std::to_string(kept.luis) + "|" +
                                          std::to_string(kept.center) +
                                          "|Luis|Álvarez Ruiz|Calle del Olmo 3, 2º|Madrid|Madrid|"
                                          "España|28014|luis@correo.example|600111222|1975-12-31");
        EXPECT_EQ(clients[1].idAbonado, kept.marta);
        EXPECT_EQ(clients[2].apellidos, "O'Connor");

        const Outcome<FeeEntry> fee = ClientStore::fee(sql, Access(sql, manager), kept.luis);
        ASSERT_TRUE(fee.ok());
        // Fees were written in euros and are read in cents: 30.5 becomes 3050.
        EXPECT_EQ(fee.value().importe, 3050);
        EXPECT_EQ(fee.value().periodicidad, "Mensual");
        EXPECT_EQ(statusOf(ClientStore::fee(sql, Access(sql, manager), kept.marta)), 404);

        const auto paid = PaymentStore::paid(sql, Access(sql, manager), kept.center, 5, 2026);
        ASSERT_TRUE(paid.ok());
        // One payment only: where the first May payment was voided, its row must not be listed
        // beside the live one.
        ASSERT_EQ(paid.value().size(), 1u);
        EXPECT_EQ(paid.value()[0].idPagoAbonado, kept.mayPayment);
        EXPECT_EQ(paid.value()[0].idAbonado.idAbonado, kept.luis);
        // Payments made before amounts were kept have their client's fee of the upgrade.
        EXPECT_EQ(paid.value()[0].importe, 3050);
        const auto junePaid = PaymentStore::paid(sql, Access(sql, manager), kept.center, 6, 2026);
        ASSERT_EQ(junePaid.value().size(), 1u);
        EXPECT_EQ(junePaid.value()[0].importe, 2000);
        EXPECT_TRUE(
            PaymentStore::paid(sql, Access(sql, manager), kept.center, 4, 2026).value().empty());

        // Clients from before creation months were kept are there since always; Nuria only from
        // June where her month was kept.
        using Ids = std::vector<std::int64_t>;
        const Ids everyone = {kept.luis, kept.marta, kept.nuria};
        const Ids theTwoOld = {kept.luis, kept.marta};
        // January 2001 is long before Nuria's June 2026, so she is missing where her month was
        // kept and present where it was not.
        EXPECT_EQ(
            clientsOf(
                PaymentStore::pending(sql, Access(sql, manager), kept.center, 1, 2001).value()),
            dated ? theTwoOld : everyone);
        EXPECT_EQ(
            clientsOf(
                PaymentStore::pending(sql, Access(sql, manager), kept.center, 4, 2026).value()),
            dated ? theTwoOld : everyone);
        // The same at every version: Nuria has paid June, so only Luis and Marta remain.
        EXPECT_EQ(
            clientsOf(
                PaymentStore::pending(sql, Access(sql, manager), kept.center, 6, 2026).value()),
            theTwoOld);

        const MonthSummary may =
            PaymentStore::summary(sql, Access(sql, manager), kept.center, 5, 2026).value();
        EXPECT_EQ(may.pagados, 1);
        EXPECT_EQ(may.importePagado, 30.5);
        // Marta owes May without a fee, which adds 0. Where Nuria's month was not kept she is
        // pending too, and her 20.0 is the whole amount due.
        EXPECT_EQ(may.pendientes, dated ? 1 : 2);
        EXPECT_EQ(may.importePendiente, dated ? 0.0 : 20.0);
        const MonthSummary june =
            PaymentStore::summary(sql, Access(sql, manager), kept.center, 6, 2026).value();
        EXPECT_EQ(june.pagados, 1);
        EXPECT_EQ(june.importePagado, 20.0);
        EXPECT_EQ(june.pendientes, 2);
        // Luis's 30.5 and nothing for Marta.
        EXPECT_EQ(june.importePendiente, 30.5);

        // Those there since always owe from the first month they paid, or only the current one.
        const Debts owed = {{kept.luis, {202604, 202606, 202607, 202608}},
                            {kept.marta, {202608}},
                            {kept.nuria, {202607, 202608}}};
        EXPECT_EQ(
            keysOf(PaymentStore::debts(sql, Access(sql, manager), kept.center, {8, 2026}).value()),
            owed);

        const auto items = EquipmentStore::listOfCenter(sql, Access(sql, manager), kept.center);
        ASSERT_TRUE(items.ok());
        ASSERT_EQ(items.value().size(), 1u);
        const EquipmentEntry& item = items.value()[0];
        EXPECT_EQ(item.idEquipamiento, kept.item);
        EXPECT_EQ(item.nombreEquipamiento, "Bicicleta estática");
        EXPECT_EQ(item.descripcionEquipamiento, "Sala 2, junto a la ventana");
        ASSERT_EQ(item.reservas.size(), 1u);
        EXPECT_EQ(item.reservas[0].idReserva, kept.reservation);
        EXPECT_EQ(item.reservas[0].idAbonado, kept.luis);
        EXPECT_EQ(item.reservas[0].reservaDesde, "2026-07-01T10:00:00");
        EXPECT_EQ(item.reservas[0].reservaHasta, "2026-07-01T11:30:00");

        // Earlier versions had no sessions table to write to, so there is nothing to look for.
        if (keepsUnfinishedUsers(schema())) {
            const auto session = SessionStore::find(sql, sessionDigest);
            ASSERT_TRUE(session);
            EXPECT_EQ(session->userId, manager);
        }
    });

    // The kept rows go on working with what the later versions keep beside them.
    write([&](SqlSession& sql) {
        const std::string_view lock = database->rowLockClause();
        // 11:00 to 12:00 overlaps Luis's 10:00 to 11:30, so the old row's keys must make this a
        // conflict.
        ReservationEntry reservation{0, kept.item, kept.marta, "2026-07-01T11:00:00",
                                     "2026-07-01T12:00:00"};
        EXPECT_EQ(statusOf(EquipmentStore::reserve(sql, lock, Access(sql, manager), reservation)),
                  409);
        // Starting exactly when Luis's reservation ends is allowed: the end of a reservation is
        // not part of it.
        reservation.reservaDesde = "2026-07-01T11:30:00";
        EXPECT_EQ(statusOf(EquipmentStore::reserve(sql, lock, Access(sql, manager), reservation)),
                  200);

        // Luis's March payment was written before the upgrade and must still block a second one.
        EXPECT_EQ(statusOf(PaymentStore::create(sql, Access(sql, manager), kept.luis, 3, 2026)),
                  409);
        // Voiding May brings it back among the months Luis owes, as 202605 in the list below.
        EXPECT_EQ(statusOf(PaymentStore::voidPayment(sql, Access(sql, manager), kept.mayPayment)),
                  200);
        // The payment comes before Marta gets a fee, so its amount is 0 and has to stay 0.
        EXPECT_EQ(statusOf(PaymentStore::create(sql, Access(sql, manager), kept.marta, 8, 2026)),
                  200);
        EXPECT_EQ(
            statusOf(ClientStore::saveFee(sql, Access(sql, manager), {kept.luis, 3200, "Mensual"})),
            200);
        EXPECT_EQ(statusOf(ClientStore::saveFee(sql, Access(sql, manager),
                                                {kept.marta, 1500, "Mensual"})),
                  200);

        // Marta is gone from the list, having paid August, the only month she owed.
        const Debts owed = {{kept.luis, {202604, 202605, 202606, 202607, 202608}},
                            {kept.nuria, {202607, 202608}}};
        EXPECT_EQ(
            keysOf(PaymentStore::debts(sql, Access(sql, manager), kept.center, {8, 2026}).value()),
            owed);
        const MonthSummary june =
            PaymentStore::summary(sql, Access(sql, manager), kept.center, 6, 2026).value();
        // The new fees count for unpaid months: 32.00 from Luis and 15.00 from Marta.
        EXPECT_EQ(june.importePendiente, 47.0);
        // The fee raised after the upgrade changes no month paid before it; Marta paid August
        // before she had a fee.
        EXPECT_EQ(PaymentStore::summary(sql, Access(sql, manager), kept.center, 3, 2026)
                      .value()
                      .importePagado,
                  30.5);
        const MonthSummary august =
            PaymentStore::summary(sql, Access(sql, manager), kept.center, 8, 2026).value();
        // Marta's payment counts as paid although its amount is 0.
        EXPECT_EQ(august.pagados, 1);
        EXPECT_EQ(august.importePagado, 0.0);

        SessionStore::create(sql, manager, "c2VzaW9uLW51ZXZh", unixSeconds());
        EXPECT_EQ(SessionStore::find(sql, "c2VzaW9uLW51ZXZh")->userId, manager);
    });

    // The account creation that stopped long ago goes; one found by the upgrade counts from it.
    // The manager stays.
    write([&](SqlSession& sql) {
        const std::int64_t now = unixSeconds();
        // Removes accounts left unfinished for more than an hour. Where the old version recorded
        // the abandoned user, its time is long past and it goes now; otherwise the upgrade
        // recorded it moments ago and it stays.
        AccountStore::removeUnfinishedUsers(sql, now - 3600);
        // actor() succeeds only while the user exists, so it serves here as the test for a removed
        // row.
        const bool stillThere = Access(sql, kept.abandoned).actor().ok();
        EXPECT_EQ(stillThere, !keepsUnfinishedUsers(schema()));
        // A limit an hour ahead covers every recorded time, so the user that survived the first
        // call goes too.
        AccountStore::removeUnfinishedUsers(sql, now + 3600);
        EXPECT_FALSE(Access(sql, kept.abandoned).actor().ok());
        // The manager's account is complete, so even a limit in the future must leave it, its
        // credentials and its centre alone.
        EXPECT_TRUE(Access(sql, manager).actor().ok());
        EXPECT_TRUE(AccountStore::findCredentials(sql, managerEmail));
        EXPECT_TRUE(AccountStore::centerOfManager(sql, Access(sql, manager), manager).ok());
    });
}

// Fees kept as numbers of euros, from every version that kept them so, up to the last.
class FeeUpgradeTest : public SchemaUpgradeTest {};

// The name has to differ between entries, as it is what sets the test names apart. The first two
// reuse the step counts of the table above.
constexpr EarlierSchema feeSchemas[] = {
    earlierSchemas[0],          // the fees alone
    earlierSchemas[6],          // each client's fee beside it, kept by triggers
    {"Version13", 13, 55, 50},  // the last before fees were kept in cents
};

// Checks three places that must agree after the upgrade: the fee itself, its copy in the client's
// row, and the amounts that pending and summary report. Then it changes one fee and pays another
// to see that they still agree.
TEST_P(FeeUpgradeTest, EveryFeeKeepsItsCentsAndItsCopyFollowsLaterChanges) {
    std::string error;
    database = openDatabase(fresh->location(), error, steps());
    ASSERT_TRUE(database) << error;
    // Amounts whose doubles lie a little above and below their cents, and an everyday one.
    const struct {
        double stored;
        std::int64_t cents;
    } fees[] = {{45.5, 4550}, {0.1, 10}, {1045.5, 104550}, {19.99, 1999}};
    Kept kept;
    std::vector<std::int64_t> clients;
    // Only the manager, the centre and the clients with fees are written; the other ids in kept
    // stay 0 and are not used.
    write([&](SqlSession& sql) {
        writeManager(sql, kept);
        for (const auto& fee : fees) {
            // The clients share one name, so the name cannot order them: the checks expect them in
            // the order of their creation.
            const std::int64_t client =
                insert(sql,
                       "INSERT INTO clients (centre_id, nombre, apellidos, direccion, ciudad,"
                       " provincia, pais, codigo_postal, email, numero_telefono,"
                       " fecha_nacimiento) VALUES ($1, 'A', 'B', '', '', '', '', '', '', '',"
                       " '2000-01-01') RETURNING id",
                       {kept.center});
            sql.query("INSERT INTO fees (client_id, importe, periodicidad) VALUES ($1, $2, $3)",
                      {client, fee.stored, "Mensual"});
            clients.push_back(client);
        }
    });
    database.reset();
    database = openDatabase(fresh->location(), error);
    ASSERT_TRUE(database) << error;

    write([&](SqlSession& sql) {
        const Access owner(sql, kept.manager);
        const auto pending = PaymentStore::pending(sql, owner, kept.center, 5, 2026);
        ASSERT_TRUE(pending.ok());
        ASSERT_EQ(pending.value().size(), std::size(fees));
        for (std::size_t index = 0; index < std::size(fees); ++index) {
            SCOPED_TRACE(fees[index].stored);
            const Outcome<FeeEntry> fee = ClientStore::fee(sql, owner, clients[index]);
            ASSERT_TRUE(fee.ok());
            EXPECT_EQ(fee.value().importe, fees[index].cents);
            EXPECT_EQ(fee.value().periodicidad, "Mensual");
            // Read straight from the table, because the stores could hide a copy that differs from
            // the fee.
            const SqlRows copy =
                sql.query("SELECT fee_cents FROM clients WHERE id = $1", {clients[index]});
            EXPECT_EQ(copy.at(0).integer(0), fees[index].cents);
            EXPECT_EQ(pending.value()[index].idAbonado.idAbonado, clients[index]);
            EXPECT_EQ(pending.value()[index].importe, fees[index].cents);
        }
        // 45.50 + 0.10 + 1045.50 + 19.99 = 1111.09, exact because it is added up in cents; a
        // rounding slip in one fee would show here.
        EXPECT_EQ(PaymentStore::summary(sql, owner, kept.center, 5, 2026).value().importePendiente,
                  1111.09);

        // The first client's fee changes, the second pays May at its own: the copy follows.
        ClientStore::putFee(sql, {clients[0], 4800, "Mensual"});
        ASSERT_TRUE(PaymentStore::create(sql, owner, clients[1], 5, 2026).ok());
        // putFee writes the fee, and the copy in the client's row must have changed with it.
        EXPECT_EQ(
            sql.query("SELECT fee_cents FROM clients WHERE id = $1", {clients[0]}).at(0).integer(0),
            4800);
        const MonthSummary may = PaymentStore::summary(sql, owner, kept.center, 5, 2026).value();
        EXPECT_EQ(may.importePagado, 0.1);
        // 48.00 + 1045.50 + 19.99 = 1113.49: the first client at the new fee, and without the
        // second, whose 0.10 is now paid.
        EXPECT_EQ(may.importePendiente, 1113.49);
    });
}

INSTANTIATE_TEST_SUITE_P(EarlierSchemas, FeeUpgradeTest,
                         ::testing::Combine(::testing::Values(Engine::sqlite, Engine::postgresql),
                                            ::testing::ValuesIn(feeSchemas)),
                         nameOf);

// Several servers on one database, started at once, as after an upgrade of each machine.
class ServersStartingTogetherTest : public ::testing::TestWithParam<Engine> {};

// Runs once from an empty database and once from the first version with data. Three threads open
// it together; all must succeed, the schema must be recorded once, and the old client must still
// be there.
TEST_P(ServersStartingTogetherTest, EachOpensTheDatabaseWhileOneBringsItsSchemaUpToDate) {
    if (!TestDatabase::available(GetParam())) {
        GTEST_SKIP() << TestDatabase::postgresMissing;
    }
    constexpr int servers = 3;
    // An empty database, and one the first version of the schema kept with a client in it.
    const EarlierSchema& first = earlierSchemas[0];
    const std::size_t firstSteps =
        GetParam() == Engine::sqlite ? first.sqliteSteps : first.postgresSteps;
    for (const std::size_t steps : {std::size_t{0}, firstSteps}) {
        SCOPED_TRACE("from " + std::to_string(steps) + " steps");
        std::string error;
        const auto fresh = TestDatabase::make(GetParam(), error);
        ASSERT_TRUE(fresh) << error;
        if (steps > 0) {
            // Lives only inside this block, so the earlier connection is closed before the servers
            // start.
            const auto earlier = openDatabase(fresh->location(), error, steps);
            ASSERT_TRUE(earlier) << error;
            ASSERT_TRUE(earlier->transaction(TransactionKind::write, [](SqlSession& sql) {
                // Fixed ids, 7 for the manager and 8 for the centre, which the check at the end
                // uses again.
                sql.query(
                    "INSERT INTO users (id, nombre, apellidos, fecha_nacimiento, codigo_postal,"
                    " ciudad, provincia, pais) VALUES (7, 'A', 'B', '2000-01-01', 1, '', '', '')");
                sql.query(
                    "INSERT INTO centres (id, manager_id, nombre_centro, tipo_centro, direccion,"
                    " ciudad, provincia, pais, codigo_postal, privado, numero_telefono,"
                    " email_contacto) VALUES (8, 7, 'C', '', '', '', '', '', '', 0, '', '')");
                sql.query(
                    "INSERT INTO clients (centre_id, nombre, apellidos, direccion, ciudad,"
                    " provincia, pais, codigo_postal, email, numero_telefono, fecha_nacimiento)"
                    " VALUES (8, 'Antiguo', 'Cliente', '', '', '', '', '', '', '', '2000-01-01')");
                return true;
            }));
        }

        // Holds each thread until all have started, so that the calls to openDatabase really
        // overlap.
        std::latch start(servers);
        // Sized before the threads start: each writes only its own element, so the vectors need no
        // lock.
        std::vector<std::unique_ptr<Database>> opened(servers);
        std::vector<std::string> errors(servers);
        std::vector<std::thread> threads;
        for (int server = 0; server < servers; ++server) {
            // server is captured by value because the loop changes it while the threads run.
            threads.emplace_back([&, server] {
                start.arrive_and_wait();
                opened[server] = openDatabase(fresh->location(), errors[server]);
            });
        }
        // Joined before the results are read, which also makes the threads' writes visible here.
        for (std::thread& thread : threads) {
            thread.join();
        }
        for (int server = 0; server < servers; ++server) {
            EXPECT_TRUE(opened[server]) << "server " << server << ": " << errors[server];
        }
        // The code below goes through the first server's connection, so it cannot go on without
        // it.
        ASSERT_TRUE(opened[0]);
        std::int64_t versions = 0, clients = 0;
        ASSERT_TRUE(opened[0]->transaction(TransactionKind::write, [&](SqlSession& sql) {
            // Counts the rows, not the version: a second row would mean that two servers had each
            // set up the schema.
            versions = sql.query("SELECT COUNT(*) FROM schema_version").at(0).integer(0);
            if (steps > 0) {
                ClientEntry client;
                client.idCentroDeportivo = 8;
                client.fechaNacimiento = "2001-01-01";
                // A client created through the store shows that the upgraded schema takes new
                // writes as well as keeping the old row.
                EXPECT_EQ(statusOf(ClientStore::create(sql, Access(sql, 7), client, {1, 2026})),
                          200);
                clients = sql.query("SELECT COUNT(*) FROM clients").at(0).integer(0);
            }
            return true;
        }));
        EXPECT_EQ(versions, 1);
        // The old client and the new one make 2; in the pass from an empty database nothing is
        // created or counted, so it stays 0.
        EXPECT_EQ(clients, steps > 0 ? 2 : 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, ServersStartingTogetherTest,
                         ::testing::Values(Engine::sqlite, Engine::postgresql), EngineName());

// Two engines by eight versions give sixteen runs, each named by nameOf.
INSTANTIATE_TEST_SUITE_P(EarlierSchemas, SchemaUpgradeTest,
                         ::testing::Combine(::testing::Values(Engine::sqlite, Engine::postgresql),
                                            ::testing::ValuesIn(earlierSchemas)),
                         nameOf);

}  // namespace
