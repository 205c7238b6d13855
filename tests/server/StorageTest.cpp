// SPDX-License-Identifier: Apache-2.0
// The two storage engines in-process, on a fresh database each: schema, transactions, values,
// connections per thread.

#include <cmath>
#include <limits>
#include <optional>
#include <thread>

#include <gtest/gtest.h>
#include <pqxx/pqxx>

#include "model/AmountCents.h"
#include "server/Access.h"
#include "server/storage/AccountStore.h"
#include "server/storage/ClientStore.h"
#include "server/storage/OpenDatabase.h"
#include "tests/server/support/TestDatabase.h"

// libpqxx 6.4 does not free the libpq result of a statement that finds its connection closed
// by the server (seen on the BEGIN after pg_terminate_backend below). The test closes
// connections on purpose; the sanitizer's leak check is told about that library's leak.
extern "C" const char* __lsan_default_suppressions() { return "leak:libpqxx\n"; }

namespace {

// Opens a database of either engine directly, with no server between, and checks what is
// committed, how exactly values return, and how older data fares when the schema grows. SetUp
// makes and opens a fresh database; the tests then work through `database->transaction`, whose
// callback returns true to commit and false to roll back. The result of transaction tells whether
// it ran without failing, which is not the same as whether it committed. To open a database a
// second time, a test first resets `database` and leaves `fresh` in place, as that keeps the
// location.
class StorageTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        // A skip or a failed assertion in SetUp keeps the test body from running, so the bodies
        // can use both pointers without checking them.
        if (!TestDatabase::available(GetParam())) {
            GTEST_SKIP() << TestDatabase::postgresMissing;
        }
        std::string failure;
        fresh = TestDatabase::make(GetParam(), failure);
        ASSERT_TRUE(fresh) << failure;
        database = openDatabase(fresh->location(), failure);
        ASSERT_TRUE(database) << failure;
    }

    SqlRows read(const std::string& sql) {
        // The rows are carried out of the callback by reference. If the transaction fails they may
        // be empty, and callers that use at(0) then get an exception, not a read out of bounds.
        SqlRows rows;
        EXPECT_TRUE(database->transaction(TransactionKind::read, [&](SqlSession& session) {
            rows = session.query(sql);
            return true;
        }));
        return rows;
    }

    std::int64_t count(const std::string& table) {
        // The argument is pasted into the statement, so it may carry a condition after the table's
        // name, as the count of voided payments does. COUNT gives one row even for an empty table.
        return read("SELECT COUNT(*) FROM " + table).at(0).integer(0);
    }

    bool insertUser(const std::string& nombre, bool commit) {
        // With `commit` false this still returns true, because a rollback asked for by the
        // callback is no failure. Whether the row was kept has to be read from the table.
        return database->transaction(TransactionKind::write, [&](SqlSession& sql) {
            UserEntry user;
            user.nombre = nombre;
            user.fechaNacimiento = "1990-01-01";
            AccountStore::createUser(sql, user);
            return commit;
        });
    }

    // Members are destroyed in reverse order, so the open database goes before the test database
    // it is connected to.
    std::unique_ptr<TestDatabase> fresh;
    std::unique_ptr<Database> database;
};

TEST_P(StorageTest, SchemaIsCreatedOnceAndKeptAcrossOpenings) {
    const std::int64_t version = read("SELECT version FROM schema_version").at(0).integer(0);
    EXPECT_GT(version, 0);
    ASSERT_TRUE(insertUser("Persistente", true));
    database.reset();

    std::string error;
    database = openDatabase(fresh->location(), error);
    ASSERT_TRUE(database) << error;
    EXPECT_EQ(read("SELECT version FROM schema_version").at(0).integer(0), version);
    // A second opening must neither add another version row nor change the number in the first.
    EXPECT_EQ(read("SELECT COUNT(*) FROM schema_version").at(0).integer(0), 1);
    EXPECT_EQ(read("SELECT nombre FROM users").at(0).text(0), "Persistente");
}

TEST_P(StorageTest, ADatabaseWithANewerSchemaIsRefused) {
    ASSERT_TRUE(database->transaction(TransactionKind::write, [](SqlSession& sql) {
        // Raises the stored version far above what this program knows, as a later program would
        // have left it.
        sql.query("UPDATE schema_version SET version = version + 100");
        return true;
    }));
    database.reset();
    std::string error;
    EXPECT_FALSE(openDatabase(fresh->location(), error));
    // A null result alone could come from another failure, so the message has to name the reason.
    EXPECT_NE(error.find("newer"), std::string::npos) << error;
}

TEST_P(StorageTest, TransactionsCommitOnTrueAndRollBackOnFalse) {
    EXPECT_TRUE(insertUser("Guardado", true));
    EXPECT_TRUE(insertUser("Descartado", false));
    const SqlRows rows = read("SELECT nombre FROM users");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].text(0), "Guardado");
}

TEST_P(StorageTest, AFailingStatementRollsBackTheWholeTransaction) {
    const bool ran = database->transaction(TransactionKind::write, [](SqlSession& sql) {
        // This insert is valid by itself, so finding no users afterwards shows that the later
        // failure took it back too.
        sql.query(
            "INSERT INTO users (nombre, apellidos, fecha_nacimiento, codigo_postal,"
            " ciudad, provincia, pais) VALUES ('A', 'B', '2000-01-01', 1, '', '', '')");
        // A client of a centre that does not exist breaks the foreign key.
        sql.query(
            "INSERT INTO clients (centre_id, nombre, apellidos, direccion, ciudad,"
            " provincia, pais, codigo_postal, email, numero_telefono, fecha_nacimiento)"
            " VALUES (999, '', '', '', '', '', '', '', '', '', '2000-01-01')");
        return true;
    });
    // The broken foreign key shows as a false result, and no exception reaches the test.
    EXPECT_FALSE(ran);
    EXPECT_EQ(count("users"), 0);
    EXPECT_EQ(count("clients"), 0);
    // The connection is usable again.
    EXPECT_TRUE(insertUser("Después", true));
    EXPECT_EQ(count("users"), 1);
}

TEST_P(StorageTest, ValuesComeBackExactlyAsStored) {
    // Quotes, SQL text, characters outside ASCII and placeholder signs would each come back
    // changed if values were pasted into the statement or placeholders were looked for inside
    // them.
    const std::vector<std::string> texts = {"", "O'Brien", "'; DROP TABLE users; --",
                                            "Ñandú \"entre comillas\" 🏋️", "$1 $2 ?"};
    std::vector<std::int64_t> ids;
    ASSERT_TRUE(database->transaction(TransactionKind::write, [&](SqlSession& sql) {
        for (const std::string& text : texts) {
            // Filled by position, so the order of the fields in UserEntry matters here. The
            // largest 64-bit integer, 9223372036854775807, would be rounded to 9223372036854775808
            // if it passed through a double on the way.
            UserEntry user{
                0,    text, text, "1990-01-01", std::numeric_limits<std::int64_t>::max(), text,
                text, text, ""};
            ids.push_back(AccountStore::createUser(sql, user).value());
        }
        return true;
    }));
    for (std::size_t index = 0; index < texts.size(); ++index) {
        const SqlRows rows = read("SELECT nombre, codigo_postal FROM users WHERE id = " +
                                  std::to_string(ids[index]));
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].text(0), texts[index]);
        EXPECT_EQ(rows[0].integer(1), std::numeric_limits<std::int64_t>::max());
    }
    EXPECT_EQ(count("users"), static_cast<std::int64_t>(texts.size()));

    // Numbers keep every bit of their double.
    const std::vector<double> numbers = {0.1 + 0.2, 1e-300, 123456789.123456789, -0.0, 25.0};
    for (const double number : numbers) {
        double back = 0;
        ASSERT_TRUE(database->transaction(TransactionKind::read, [&](SqlSession& sql) {
            // The value makes the trip as a parameter and a result without a table, and the cast
            // fixes its type as a double on both engines.
            back = sql.query("SELECT CAST($1 AS DOUBLE PRECISION)", {number}).at(0).real(0);
            return true;
        }));
        EXPECT_EQ(back, number);
        // Negative zero equals zero in a comparison, so only its sign bit can show that it was
        // kept.
        EXPECT_EQ(std::signbit(back), std::signbit(number)) << number;
    }

    // Fees keep every cent, up to the largest amount.
    const std::vector<std::int64_t> cents = {0, 1, 10, 1999, 4550, largestCents};
    ASSERT_TRUE(database->transaction(TransactionKind::write, [&](SqlSession& sql) {
        const std::int64_t manager = ids[0];
        const Center center(manager, "C", "Gimnasio", "", "", "", "", "08001", false, "", "");
        const std::int64_t centerId =
            AccountStore::createCenter(sql, Access(sql, manager), center).value();
        // One client is created per amount, in order. The checks below pair fees with amounts by
        // position, which relies on later clients having higher ids.
        for (const std::int64_t amount : cents) {
            ClientEntry client;
            client.idCentroDeportivo = centerId;
            client.fechaNacimiento = "2000-01-01";
            const std::int64_t clientId =
                ClientStore::create(sql, Access(sql, manager), client, {1, 2024}).value();
            ClientStore::saveFee(sql, Access(sql, manager), {clientId, amount, "Mensual"});
        }
        return true;
    }));
    // Reads the fee from its own table and the copy beside the client together, as saving a fee
    // must leave the same cents in both.
    const SqlRows fees = read(
        "SELECT importe_cents, c.fee_cents FROM fees"
        " JOIN clients c ON c.id = fees.client_id ORDER BY client_id");
    ASSERT_EQ(fees.size(), cents.size());
    for (std::size_t index = 0; index < cents.size(); ++index) {
        EXPECT_EQ(fees[index].integer(0), cents[index]) << index;
        EXPECT_EQ(fees[index].integer(1), cents[index]) << index;
    }
}

TEST_P(StorageTest, EveryThreadWritesOnItsOwnConnection) {
    constexpr int threads = 8;
    constexpr int writesEach = 15;
    std::vector<std::thread> writers;
    // Eight threads raise this count, which would lose increments if it were a plain int.
    std::atomic<int> committed{0};
    for (int thread = 0; thread < threads; ++thread) {
        writers.emplace_back([&, thread] {
            for (int write = 0; write < writesEach; ++write) {
                // A write that fails because another thread holds the database is not counted, so
                // reaching 8 × 15 = 120 shows that the writers waited for one another.
                if (insertUser("hilo " + std::to_string(thread), true)) {
                    ++committed;
                }
                read("SELECT COUNT(*) FROM users");
            }
        });
    }
    for (std::thread& writer : writers) {
        writer.join();
    }
    EXPECT_EQ(committed.load(), threads * writesEach);
    // The first check counts the commits reported, this one the rows stored; together they rule
    // out a commit that was reported but lost.
    EXPECT_EQ(count("users"), threads * writesEach);
}

TEST_P(StorageTest, EngineSettings) {
    if (GetParam() == Engine::sqlite) {
        // With write-ahead logging, readers can go on while another connection writes.
        EXPECT_EQ(read("PRAGMA journal_mode").at(0).text(0), "wal");
        // SQLite leaves foreign keys unchecked unless a connection turns them on, so a missing
        // setting would let orphan rows in without an error.
        EXPECT_EQ(read("PRAGMA foreign_keys").at(0).integer(0), 1);
        // At zero a connection that meets another's lock fails at once; a positive time makes it
        // wait.
        EXPECT_GT(read("PRAGMA busy_timeout").at(0).integer(0), 0);
        // SQLite has no FOR UPDATE, so the clause is empty there. The PostgreSQL one starts with a
        // space because it is meant to follow the text of a query.
        EXPECT_EQ(database->rowLockClause(), "");
    } else {
        EXPECT_EQ(database->rowLockClause(), " FOR UPDATE");
    }
}

TEST_P(StorageTest, APostgresConnectionDroppedByTheServerIsOpenedAgain) {
    if (GetParam() != Engine::postgresql) {
        GTEST_SKIP() << "PostgreSQL only";
    }
    ASSERT_TRUE(insertUser("Antes", true));
    {
        // A connection of its own does the ending, since the one under test is among those to be
        // closed.
        pqxx::connection admin(std::getenv("CENTRO_TEST_POSTGRES_URI"));
        pqxx::nontransaction kill(admin);
        const pqxx::result ended =
            kill.exec("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = " +
                      kill.quote(fresh->postgresName()));
        // If no connection had been ended, the rest of the test would pass without proving
        // anything.
        ASSERT_GE(ended.size(), 1u);
    }
    // The first attempt may meet the dead connection; the next one runs on a new one.
    insertUser("Durante", true);
    EXPECT_TRUE(insertUser("Después", true));
    // "Antes" and "Después" must be there; "Durante" may have met the dead connection, so a third
    // row is allowed but not required.
    EXPECT_GE(count("users"), 2);
}

// A client of a new centre, written straight into the tables; its id.
std::int64_t insertClient(SqlSession& sql) {
    // User, centre and client are written in this order because each row needs the id of the one
    // before. The statements also run on a database stopped at an earlier schema step, so they may
    // name only columns that exist there too.
    const std::int64_t user =
        sql.query(
               "INSERT INTO users (nombre, apellidos, fecha_nacimiento, codigo_postal, ciudad,"
               " provincia, pais) VALUES ('A', 'B', '2000-01-01', 1, '', '', '') RETURNING id")
            .at(0)
            .integer(0);
    const std::int64_t center =
        sql.query(
               "INSERT INTO centres (manager_id, nombre_centro, tipo_centro, direccion, ciudad,"
               " provincia, pais, codigo_postal, privado, numero_telefono, email_contacto)"
               " VALUES ($1, 'C', '', '', '', '', '', '', 0, '', '') RETURNING id",
               {user})
            .at(0)
            .integer(0);
    return sql
        .query(
            "INSERT INTO clients (centre_id, nombre, apellidos, direccion, ciudad, provincia,"
            " pais, codigo_postal, email, numero_telefono, fecha_nacimiento)"
            " VALUES ($1, 'N', 'A', '', '', '', '', '', '', '', '2000-01-01') RETURNING id",
            {center})
        .at(0)
        .integer(0);
}

TEST_P(StorageTest, OnlyPaymentsNotVoidedAreUniquePerClientAndMonth) {
    std::int64_t client = 0;
    // Takes `client` by reference, as its id is known only after the lambda is made. The client,
    // month and year stay the same in each call, so a second live payment breaks the unique rule
    // and the result is false.
    const auto pay = [&] {
        return database->transaction(TransactionKind::write, [&](SqlSession& sql) {
            sql.query("INSERT INTO payments (client_id, mes, anio) VALUES ($1, 3, 2024)", {client});
            return true;
        });
    };
    ASSERT_TRUE(database->transaction(TransactionKind::write, [&](SqlSession& sql) {
        client = insertClient(sql);
        return true;
    }));
    ASSERT_TRUE(pay());
    EXPECT_FALSE(pay());
    ASSERT_TRUE(database->transaction(TransactionKind::write, [&](SqlSession& sql) {
        // No condition is needed, as the refused second attempt left no row and there is one
        // payment to void.
        sql.query("UPDATE payments SET voided_at = CURRENT_TIMESTAMP");
        return true;
    }));
    EXPECT_TRUE(pay());
    // The month is taken again by the new payment: a void frees it for one payment, not for any
    // number.
    EXPECT_FALSE(pay());
    // One voided and one live payment; the two refused attempts stored nothing.
    EXPECT_EQ(count("payments"), 2);
    EXPECT_EQ(count("payments WHERE voided_at IS NOT NULL"), 1);
}

// The schema as the program made it before payments could be voided: the steps of the sessions'
// version and those before it, the same 19 on both engines. Steps are only ever added after the
// last, so this point stays where it is.
constexpr std::size_t schemaStepsBeforeVoids = 19;

TEST_P(StorageTest, PaymentsOfADatabaseWithoutVoidsAreKeptOnOpening) {
    // A database of that program, on which a client was created, given a fee and paid a month.
    database.reset();
    std::string error;
    // Replaces the database from SetUp, whose schema is already complete, with an empty one on
    // which the older schema can be built.
    fresh = TestDatabase::make(GetParam(), error);
    ASSERT_TRUE(fresh) << error;
    // The third argument stops the schema after that many steps. The stored version equals the
    // number of steps run, hence 19 in the check below.
    database = openDatabase(fresh->location(), error, schemaStepsBeforeVoids);
    ASSERT_TRUE(database) << error;
    ASSERT_EQ(read("SELECT version FROM schema_version").at(0).integer(0),
              static_cast<std::int64_t>(schemaStepsBeforeVoids));
    std::int64_t client = 0;
    ASSERT_TRUE(database->transaction(TransactionKind::write, [&](SqlSession& sql) {
        client = insertClient(sql);
        // The id is set by hand so that the check after the upgrade can tell this very payment was
        // kept and not written anew under another id.
        sql.query("INSERT INTO payments (id, client_id, mes, anio) VALUES (41, $1, 3, 2024)",
                  {client});
        // In this schema the fee is a decimal in `importe`; the later steps have to turn it into
        // cents.
        sql.query("INSERT INTO fees (client_id, importe, periodicidad) VALUES ($1, 30.5, 'M')",
                  {client});
        return true;
    }));
    database.reset();
    // Opened with no limit, so the remaining steps run now, on tables that already hold data.
    database = openDatabase(fresh->location(), error);
    ASSERT_TRUE(database) << error;

    const SqlRows rows =
        read("SELECT id, client_id, mes, anio FROM payments WHERE voided_at IS NULL");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].integer(0), 41);
    EXPECT_EQ(rows[0].integer(1), client);
    // Its month is among the client's paid months, March's bit.
    const SqlRows paid = read("SELECT client_id, anio, months FROM paid_months");
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0].integer(0), client);
    EXPECT_EQ(paid[0].integer(1), 2024);
    // The bit for a month is its number less one, so March is 1 << 2, which is 4.
    EXPECT_EQ(paid[0].integer(2), 1 << 2);
    // The kept payment can be voided and the month paid again.
    EXPECT_TRUE(database->transaction(TransactionKind::write, [&](SqlSession& sql) {
        sql.query("UPDATE payments SET voided_at = CURRENT_TIMESTAMP WHERE id = 41");
        sql.query("INSERT INTO payments (client_id, mes, anio) VALUES ($1, 3, 2024)", {client});
        return true;
    }));
    EXPECT_EQ(count("payments"), 2);
    // Voiding clears March's bit and the new payment sets it again, so the value ends at 4 as
    // before.
    EXPECT_EQ(read("SELECT months FROM paid_months").at(0).integer(0), 1 << 2);
    // The client's fee is beside it, in cents.
    EXPECT_EQ(read("SELECT fee_cents FROM clients").at(0).integer(0), 3050);
}

TEST_P(StorageTest, AClientsFeeBesideItFollowsTheFee) {
    std::int64_t client = 0;
    ASSERT_TRUE(database->transaction(TransactionKind::write, [&](SqlSession& sql) {
        client = insertClient(sql);
        return true;
    }));
    const struct {
        const char* change;
        // No value means that the column must be NULL: a client without a fee is not the same as
        // one whose fee is 0 cents.
        std::optional<std::int64_t> fee;
    } steps[] = {
        {"INSERT INTO fees (client_id, importe_cents, periodicidad) VALUES ($1, 3050, 'M')", 3050},
        {"INSERT INTO fees (client_id, importe_cents, periodicidad) VALUES ($1, 4200, 'M')"
         " ON CONFLICT (client_id) DO UPDATE SET importe_cents = excluded.importe_cents",
         4200},
        {"UPDATE fees SET periodicidad = 'Anual' WHERE client_id = $1", 4200},
        {"DELETE FROM fees WHERE client_id = $1", std::nullopt},
    };
    for (const auto& step : steps) {
        ASSERT_TRUE(database->transaction(TransactionKind::write, [&](SqlSession& sql) {
            // None of these statements touches clients, so the copy there has to be kept up by the
            // database itself. Each step builds on the last: 3050 is inserted, the conflict turns
            // it into 4200, a change of periodicidad leaves it, and the delete clears it.
            sql.query(step.change, {client});
            return true;
        })) << step.change;
        const SqlRow row = read("SELECT fee_cents FROM clients").at(0);
        if (step.fee) {
            EXPECT_EQ(row.integer(0), *step.fee) << step.change;
        } else {
            EXPECT_TRUE(row.isNull(0)) << step.change;
        }
    }
}

TEST_P(StorageTest, PaidMonthsFollowTheLivePaymentsWhateverChangesThem) {
    std::int64_t client = 0;
    ASSERT_TRUE(database->transaction(TransactionKind::write, [&](SqlSession& sql) {
        client = insertClient(sql);
        return true;
    }));
    // As numbers these are 4, 2048, 1 and 2, so March and December together make 2052.
    const std::int64_t march = 1 << 2, december = 1 << 11, january = 1, february = 1 << 1;
    const struct {
        const char* change;
        // The whole table as it must stand after the step, with the steps before it still in
        // effect. Changing the time of the old void must not clear March, which a live payment
        // still covers. Moving December to 2025 leaves 4 in 2024 and makes 2 + 2048 = 2050 there.
        // A year whose payments are deleted keeps its row with 0, while a year that had only a
        // voided payment gets no row.
        std::vector<std::pair<std::int64_t, std::int64_t>> paid;  // years and their months
    } steps[] = {
        {"INSERT INTO payments (client_id, mes, anio) VALUES ($1, 3, 2024)", {{2024, march}}},
        {"INSERT INTO payments (client_id, mes, anio) VALUES ($1, 12, 2024), ($1, 1, 2025)",
         {{2024, march | december}, {2025, january}}},
        {"UPDATE payments SET voided_at = CURRENT_TIMESTAMP WHERE client_id = $1 AND mes = 3",
         {{2024, december}, {2025, january}}},
        // March paid again after its void, and the void's time changed: paid once.
        {"INSERT INTO payments (client_id, mes, anio) VALUES ($1, 3, 2024)",
         {{2024, march | december}, {2025, january}}},
        {"UPDATE payments SET voided_at = CURRENT_TIMESTAMP"
         " WHERE client_id = $1 AND voided_at IS NOT NULL",
         {{2024, march | december}, {2025, january}}},
        {"UPDATE payments SET mes = 2 WHERE client_id = $1 AND anio = 2025",
         {{2024, march | december}, {2025, february}}},
        {"UPDATE payments SET anio = 2025 WHERE client_id = $1 AND mes = 12",
         {{2024, march}, {2025, february | december}}},
        {"DELETE FROM payments WHERE client_id = $1 AND anio = 2025", {{2024, march}, {2025, 0}}},
        // A payment voided as it is written is none of the months paid.
        {"INSERT INTO payments (client_id, mes, anio, voided_at)"
         " VALUES ($1, 5, 2026, CURRENT_TIMESTAMP)",
         {{2024, march}, {2025, 0}}},
    };
    for (const auto& step : steps) {
        ASSERT_TRUE(database->transaction(TransactionKind::write, [&](SqlSession& sql) {
            sql.query(step.change, {client});
            return true;
        })) << step.change;
        std::vector<std::pair<std::int64_t, std::int64_t>> paid;
        // The order by year matches that of the expected lists, and comparing whole lists also
        // catches a row too many.
        for (const SqlRow& row : read("SELECT client_id, anio, months FROM paid_months"
                                      " ORDER BY anio")) {
            EXPECT_EQ(row.integer(0), client);
            paid.emplace_back(row.integer(1), row.integer(2));
        }
        EXPECT_EQ(paid, step.paid) << step.change;
    }
}

// Runs each test once per engine, with EngineName making the engine part of the test's name. Where
// PostgreSQL is not available, SetUp skips its half.
INSTANTIATE_TEST_SUITE_P(Engines, StorageTest,
                         ::testing::Values(Engine::sqlite, Engine::postgresql), EngineName());

}  // namespace
