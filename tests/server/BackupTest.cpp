// SPDX-License-Identifier: Apache-2.0
// centro-server backup and restore of an SQLite database: a consistent copy taken while the
// server writes, and a restore that never replaces a database a server holds.

#include <algorithm>
#include <atomic>
#include <charconv>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "server/PasswordHash.h"
#include "server/storage/FileLock.h"
#include "server/storage/OpenDatabase.h"
#include "tests/server/support/ServerFixture.h"

namespace {

// The first column of every row the statement gives, read straight from the file; a row
// "error: ..." when that fails.
std::vector<std::string> column(const std::string& path, const std::string& sql) {
    // The file is opened read-only, so a check can neither create a missing database nor change
    // the one it inspects.
    sqlite3* handle = nullptr;
    std::vector<std::string> values;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(handle, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        // The message belongs to the connection, so it is copied into the string before the handle
        // is closed. No statement exists on this path, so there is nothing to finalize.
        values.push_back(std::string("error: ") + sqlite3_errmsg(handle));
        sqlite3_close(handle);
        return values;
    }
    while (sqlite3_step(statement) == SQLITE_ROW) {
        // SQLite owns this text only until the next step, so it is copied at once. A NULL value
        // comes back as a null pointer and is stored as an empty string.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        values.emplace_back(text ? text : "");
    }
    // The statement has to go first: sqlite3_close refuses to close a connection that still has
    // unfinalized statements.
    sqlite3_finalize(statement);
    sqlite3_close(handle);
    return values;
}

// Reads the ids from the file itself, without a server. The result is an ordered set, which the
// subset check with std::includes relies on.
std::set<std::int64_t> clientIds(const std::string& path) {
    std::set<std::int64_t> ids;
    for (const std::string& text : column(path, "SELECT id FROM clients")) {
        std::int64_t id = 0;
        const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), id);
        // The whole text must be a number. This also turns an "error: ..." row from column into a
        // test failure, instead of letting an unreadable file pass as one without clients.
        if (failure != std::errc() || end != text.data() + text.size()) {
            ADD_FAILURE() << path << ": " << text;
            continue;
        }
        ids.insert(id);
    }
    return ids;
}

// Each test runs the real backup and restore commands as separate processes, against the fixture's
// database and files placed beside it.
class BackupTest : public ServerTest {
protected:
    std::string path(const std::string& name) const { return database->folder() + "/" + name; }

    // Asks the running server, not the file, which clients the manager's centre has, so a test
    // sees what a restored database really serves.
    std::set<std::int64_t> servedClients(const Manager& manager) {
        const ApiAnswer answer =
            api->get("/api/abonados/centro/" + std::to_string(manager.centre), manager.user);
        EXPECT_EQ(answer.status, 200) << answer.text;
        std::set<std::int64_t> ids;
        for (const auto& client : answer.json()) {
            ids.insert(client.at("idAbonado").get<std::int64_t>());
        }
        return ids;
    }

    // Stops the server and requires a clean exit status of 0, so that nothing holds the database
    // any more. Neither api nor server may be used afterwards until startServer has run again.
    void stopServer() {
        api.reset();
        ASSERT_EQ(server->stop(), 0);
        server.reset();
    }
};

// Holds the copy between two sets: every write answered before the backup began must be in it, and
// nothing may be in it that was never answered with 200. Writes answered while the backup runs may
// fall on either side.
TEST_P(BackupTest, ACopyTakenWhileEightWritersWriteHoldsEveryAnsweredWrite) {
    constexpr int writers = 8;
    constexpr int writesEach = 300;          // an upper bound: writers stop once the copy is made
    constexpr std::size_t firstWrites = 48;  // answered before the backup begins
    const Manager manager = createManager("copia@correo.example");

    // The mutex guards answered and refused, which all writers append to; stop is atomic and is
    // read without it.
    std::mutex mutex;
    std::condition_variable answeredMore;
    std::vector<std::int64_t> answered;
    std::vector<int> refused;
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (int writer = 0; writer < writers; ++writer) {
        // writer is captured by value because the loop variable changes while the threads run. The
        // rest is shared by reference, so the threads must be joined before those variables go out
        // of scope.
        threads.emplace_back([&, writer] {
            ApiClient client(server->port(), *api);
            for (int index = 0; index < writesEach && !stop; ++index) {
                const ApiAnswer answer =
                    client.post("/api/abonados/crear",
                                Forms::client(manager.centre, "Escritor " + std::to_string(writer),
                                              "Copia " + std::to_string(index)),
                                manager.user);
                // The lock is taken only once the answer has arrived, so the writers' requests
                // really overlap instead of queueing on the mutex.
                const std::lock_guard lock(mutex);
                if (answer.status == 200) {
                    answered.push_back(answer.json().at("idAbonado").get<std::int64_t>());
                } else {
                    refused.push_back(answer.status);
                }
                answeredMore.notify_all();
            }
        });
    }
    std::vector<std::int64_t> before;
    {
        std::unique_lock lock(mutex);
        // A refusal also ends the wait, so a failing server is reported at once instead of after
        // 30 seconds. A timeout is not judged here; the size check after the join catches it.
        answeredMore.wait_for(lock, std::chrono::seconds(30),
                              [&] { return answered.size() >= firstWrites || !refused.empty(); });
        // Copied under the lock before the backup process starts, so each of these ids had its 200
        // before the copy could begin.
        before = answered;
    }
    const std::string copy = path("copia.sqlite3");
    const ServerProcess::Run backup =
        ServerProcess::run({"backup", "--database", database->location(), "--to", copy});
    std::size_t answeredDuringBackup = 0;
    {
        // This count is only printed, not checked, since how many writes fit into the backup
        // depends on the machine.
        const std::lock_guard lock(mutex);
        answeredDuringBackup = answered.size() - before.size();
    }
    // The writers are stopped and joined before the first ASSERT. A failed ASSERT returns from the
    // test, and destroying a thread that is still joinable would end the whole process.
    stop = true;
    for (std::thread& thread : threads) {
        thread.join();
    }
    ASSERT_TRUE(refused.empty()) << refused.size() << " writes refused, first " << refused[0];
    ASSERT_GE(before.size(), firstWrites);
    ASSERT_EQ(backup.exitStatus, 0) << backup.error;
    EXPECT_EQ(backup.output, "backed up " + database->location() + " to " + copy + "\n");
    std::cout << answeredDuringBackup << " writes answered while the backup ran\n";

    EXPECT_EQ(column(copy, "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
    // One file, readable without the server's write-ahead log.
    EXPECT_EQ(column(copy, "PRAGMA journal_mode"), std::vector<std::string>{"delete"});
    // A copy that still needed a write-ahead log beside it would lose data when only the main file
    // is moved elsewhere.
    EXPECT_FALSE(std::filesystem::exists(copy + "-wal"));
    const std::set<std::int64_t> copied = clientIds(copy);
    for (const std::int64_t id : before) {
        EXPECT_TRUE(copied.contains(id)) << "client " << id << " answered 200 is not in the copy";
    }
    // Nothing in the copy that the server did not answer 200 for.
    const std::set<std::int64_t> all(answered.begin(), answered.end());
    // answered is read after the join, so it also holds writes that were already in the database
    // when the copy was made but whose answers were recorded later. Both ranges come from ordered
    // sets, as std::includes requires.
    EXPECT_TRUE(std::includes(all.begin(), all.end(), copied.begin(), copied.end()));

    // The test does not make the folder restaurada, so the restore has to create it along with the
    // file.
    const std::string restored = path("restaurada/centro.sqlite3");
    const ServerProcess::Run restore =
        ServerProcess::run({"restore", "--from", copy, "--database", restored});
    ASSERT_EQ(restore.exitStatus, 0) << restore.error;
    EXPECT_EQ(restore.output, "restored " + restored + " from " + copy + "\n");
    stopServer();
    startServer({"--database", restored});
    // Compares what the server lists with the ids read straight from the copy, which shows the
    // restored file is complete and usable.
    EXPECT_EQ(servedClients(manager), copied);
}

// One client is created before the backup and one after it, so the list served tells which
// database is in place: both ids mean it was left alone, the first alone means it was restored.
TEST_P(BackupTest, RestoreRefusesADatabaseARunningServerHolds) {
    const Manager manager = createManager("restaurar@correo.example");
    const std::int64_t kept = createClient(manager, "Ana", "Antes");
    const std::string config = path("centro-server.conf");
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the backup process reads it.
    std::ofstream(config) << "database = " << database->location() << "\n";
    const std::string copy = path("copia.sqlite3");
    // The database named by a configuration file, as the service's is.
    const ServerProcess::Run backup =
        ServerProcess::run({"backup", "--config", config, "--to", copy});
    ASSERT_EQ(backup.exitStatus, 0) << backup.error;
    const std::int64_t later = createClient(manager, "Bea", "Después");

    const ServerProcess::Run refused =
        ServerProcess::run({"restore", "--from", copy, "--database", database->location()});
    EXPECT_EQ(refused.exitStatus, 1);
    EXPECT_NE(refused.error.find("centro-server: restore refused: a running centro-server holds " +
                                 database->location()),
              std::string::npos)
        << refused.error;
    // The refusal must also leave the data alone: the client created after the backup is still
    // served.
    EXPECT_EQ(servedClients(manager), (std::set<std::int64_t>{kept, later}));

    stopServer();
    // The same copy is accepted once the server has stopped, so the earlier refusal came from the
    // running server and not from the file.
    const ServerProcess::Run restore =
        ServerProcess::run({"restore", "--from", copy, "--config", config});
    ASSERT_EQ(restore.exitStatus, 0) << restore.error;
    startServer();
    EXPECT_EQ(servedClients(manager), std::set<std::int64_t>{kept});
}

// The test takes the exclusive lock itself, in the place of a restore, so the database stays held
// for as long as the check needs.
TEST_P(BackupTest, NoServerStartsWhileARestoreHoldsTheDatabase) {
    // The fixture's server holds the database too, and the exclusive lock below cannot be had
    // while it runs.
    stopServer();
    FileLock::Refusal refusal = FileLock::Refusal::none;
    std::string error;
    {
        // The lock lives only as long as this block. It must be released at the closing brace, or
        // the startServer that follows would be refused as well.
        const auto restoring =
            FileLock::take(database->location(), FileLock::Mode::exclusive, refusal, error);
        ASSERT_TRUE(restoring) << error;
        const ServerProcess::Run run =
            ServerProcess::run({"--database", database->location(), "--listen", "127.0.0.1:0"});
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_NE(run.error.find(database->location() + " is being restored"), std::string::npos)
            << run.error;
        // The process must give up before it accepts connections, not merely exit with an error
        // later.
        EXPECT_EQ(run.output.find("listening on"), std::string::npos) << run.output;
    }
    startServer();
    // Servers share the database between them: only a restore excludes them.
    EXPECT_FALSE(FileLock::take(database->location(), FileLock::Mode::exclusive, refusal, error));
    // The reason matters as much as the refusal: it tells a lock held by someone else from a
    // failure to take the lock at all.
    EXPECT_EQ(refusal, FileLock::Refusal::heldElsewhere);
    EXPECT_TRUE(FileLock::take(database->location(), FileLock::Mode::shared, refusal, error));
}

// The first version of the schema, before clients' creation months and sessions.
constexpr std::size_t firstSchemaVersionSteps = 12;

// Follows an old database through backup, restore and the upgrade at startup, then reads back
// through the API each kind of row it held: sign-in, client, fee and payment.
TEST_P(BackupTest, ABackupOfAnOlderServersDatabaseRestoresIntoThisOneAndIsUpgraded) {
    // A database the first version of the server kept: a manager who signs in, a client with
    // a fee who paid March.
    const std::string older = path("anterior.sqlite3");
    const std::string email = "antes@correo.example", password = "clave-de-antes-1";
    const std::int64_t user = 4503599627370497;
    std::int64_t center = 0, client = 0;
    {
        std::string error;
        // Only the first 12 schema steps are applied, so the file has the old layout. The
        // enclosing block closes the database before the backup command opens it.
        const auto kept = openDatabase(older, error, firstSchemaVersionSteps);
        ASSERT_TRUE(kept) << error;
        // The hash is made outside the transaction because ASSERT returns without a value and so
        // cannot stand in a lambda that returns bool.
        const Outcome<std::string> hash = hashPassword(password);
        ASSERT_TRUE(hash.ok());
        ASSERT_TRUE(kept->transaction(TransactionKind::write, [&](SqlSession& sql) {
            // The rows are written with plain SQL, in the columns the old schema had, since the
            // server that is running works with the newest schema.
            sql.query(
                "INSERT INTO users (id, nombre, apellidos, fecha_nacimiento, codigo_postal,"
                " ciudad, provincia, pais) VALUES ($1, 'Inés', 'Antes', '1980-01-01', 28001,"
                " 'Madrid', 'Madrid', 'España')",
                {user});
            // The address is used for both email and email_key, which works because it is already
            // in lower case.
            sql.query(
                "INSERT INTO credentials (user_id, email, email_key, password_hash)"
                " VALUES ($1, $2, $2, $3)",
                {user, email, hash.value()});
            // RETURNING id hands back the id the database gave the row, which the client's row and
            // the later requests need.
            center = sql.query(
                            "INSERT INTO centres (manager_id, nombre_centro, tipo_centro,"
                            " direccion, ciudad, provincia, pais, codigo_postal, privado,"
                            " numero_telefono, email_contacto) VALUES ($1, 'Piscina Sur',"
                            " 'Piscina', '', '', '', '', '28001', 0, '', '') RETURNING id",
                            {user})
                         .at(0)
                         .integer(0);
            client = sql.query(
                            "INSERT INTO clients (centre_id, nombre, apellidos, direccion,"
                            " ciudad, provincia, pais, codigo_postal, email, numero_telefono,"
                            " fecha_nacimiento) VALUES ($1, 'Óscar', 'Peña', '', '', '', '',"
                            " '', '', '', '1990-05-05') RETURNING id",
                            {center})
                         .at(0)
                         .integer(0);
            // 30.5 has an exact binary form, so the fee can later be compared with == after
            // passing through the database and JSON.
            sql.query("INSERT INTO fees (client_id, importe, periodicidad) VALUES ($1, 30.5, $2)",
                      {client, "Mensual"});
            sql.query("INSERT INTO payments (client_id, mes, anio) VALUES ($1, 3, 2026)", {client});
            return true;
        }));
    }
    const std::string copy = path("anterior-copia.sqlite3");
    const ServerProcess::Run backup =
        ServerProcess::run({"backup", "--database", older, "--to", copy});
    ASSERT_EQ(backup.exitStatus, 0) << backup.error;

    // Restored in place of this server's own database, which holds the newest schema.
    createManager("despues@correo.example");
    // The manager just created exists only in the database about to be replaced. Its sign-in
    // failing at the end shows that the restore replaced the data and did not merge it.
    stopServer();
    const ServerProcess::Run restore =
        ServerProcess::run({"restore", "--from", copy, "--database", database->location()});
    ASSERT_EQ(restore.exitStatus, 0) << restore.error;
    startServer();

    // The address is sent with capitals although it was stored without them, so the upgraded
    // credentials must still be found regardless of case. Signing in comes first because the old
    // schema kept no sessions, and the reads below are made as this user.
    const ApiAnswer signIn =
        api->post("/api/credenciales/login", Forms::credentials("ANTES@correo.example", password),
                  std::nullopt);
    ASSERT_EQ(signIn.status, 200) << signIn.text;
    EXPECT_EQ(signIn.json().at("idUsuario").get<std::int64_t>(), user);
    // The Manager is put together by hand from the ids inserted above, as this one was not made by
    // createManager.
    EXPECT_EQ(servedClients({user, center}), std::set<std::int64_t>{client});
    const ApiAnswer fee = api->get("/api/cuotas/" + std::to_string(client), user);
    ASSERT_EQ(fee.status, 200) << fee.text;
    EXPECT_EQ(fee.json().at("importe").get<double>(), 30.5);
    // The path takes centre, month and year, here the March 2026 of the payment inserted above.
    const std::string month = std::to_string(center) + "/3/2026";
    const ApiAnswer paid = api->get("/api/pagos/abonados/" + month, user);
    ASSERT_EQ(paid.status, 200) << paid.text;
    ASSERT_EQ(paid.json().size(), 1u) << paid.text;
    EXPECT_EQ(paid.json()[0].at("idAbonado").at("idAbonado").get<std::int64_t>(), client);
    // A client from before creation months were kept is there in every month.
    const ApiAnswer pending =
        api->get("/api/pagos/pendientes/" + std::to_string(center) + "/1/2001", user);
    ASSERT_EQ(pending.status, 200) << pending.text;
    // The only payment is for March 2026, so in January 2001 the client must be listed as pending,
    // though that is long before the database was made.
    ASSERT_EQ(pending.json().size(), 1u) << pending.text;
    EXPECT_EQ(pending.json()[0].at("idAbonado").at("apellidos"), "Peña");
    // The manager of this server's own database went with it.
    EXPECT_EQ(api->post("/api/credenciales/login",
                        Forms::credentials("despues@correo.example", "clave-uno-1"), std::nullopt)
                  .status,
              401);
}

// Each case names a command that must fail, its exit status and a part of its message. The folder
// listing before and after shows that no failure leaves a file behind.
TEST_P(BackupTest, WrongCommandsSayWhyAndChangeNothing) {
    createManager("errores@correo.example");
    const std::string db = database->location();
    const std::string notes = path("notas.txt");
    // Plain text, so not an SQLite file at all; the next file is valid SQLite but has none of
    // Centro's tables. Restore has to refuse both, for different reasons.
    std::ofstream(notes) << "not a database\n";
    const std::string foreign = path("ajena.sqlite3");
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open(foreign.c_str(), &handle), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(handle, "CREATE TABLE notes (text TEXT)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(handle);
    // What a newer server kept: this one could not open it.
    const std::string newer = path("posterior.sqlite3");
    ASSERT_EQ(sqlite3_open(newer.c_str(), &handle), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(handle,
                           "CREATE TABLE schema_version (version BIGINT NOT NULL);"
                           " INSERT INTO schema_version (version) VALUES (1000)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // The handle is closed so that the commands below, which run in other processes, find the file
    // complete and unlocked.
    sqlite3_close(handle);
    const std::string target = path("nueva.sqlite3");

    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string message;
    };
    // Status 2 is for a command line that cannot be carried out as written, status 1 for a
    // well-formed command that failed at its work. The file with the newer schema is tried on a
    // path that does not exist and on the database in use, since neither may be touched.
    const std::vector<Case> cases = {
        {{"backup", "--database", db}, 2, "backup needs --to FILE"},
        {{"restore", "--database", target}, 2, "restore needs --from FILE"},
        {{"backup", "--to"}, 2, "--to needs a value"},
        {{"backup", "--listen", "127.0.0.1:0", "--to", path("x")}, 2, "unknown option --listen"},
        {{"backup", "--database", "postgresql://centro@/centro", "--to", path("x")}, 2, "pg_dump"},
        {{"backup", "--database", path("missing.sqlite3"), "--to", path("x")},
         1,
         "backup failed: there is no SQLite database at " + path("missing.sqlite3")},
        {{"backup", "--database", db, "--to", path("no/folder/copy")},
         1,
         "backup failed: cannot write beside " + path("no/folder/copy")},
        {{"backup", "--database", db, "--to", db}, 1, "cannot replace the database itself"},
        {{"restore", "--from", path("missing"), "--database", target},
         1,
         "restore failed: there is no backup at " + path("missing")},
        {{"restore", "--from", notes, "--database", target}, 1, "restore failed: " + notes},
        {{"restore", "--from", foreign, "--database", target},
         1,
         "restore failed: " + foreign + " is not a Centro database"},
        {{"restore", "--from", db, "--database", db}, 1, "are the same file"},
        {{"restore", "--from", newer, "--database", target},
         1,
         "restore failed: " + newer + " holds schema version 1000, newer than the"},
        {{"restore", "--from", newer, "--database", db},
         1,
         "restore it with a newer centro-server"},
    };
    // Lists names at every depth, so a partial copy in a subfolder would be noticed too. It
    // compares names only, not contents.
    const auto entries = [&] {
        std::set<std::string> names;
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(database->folder())) {
            names.insert(entry.path().string());
        }
        return names;
    };
    // Taken after all the input files are written, so they count as already there. The target
    // nueva.sqlite3 is not among them, and a restore that created it would fail the last check.
    const std::set<std::string> before = entries();
    for (const Case& wrong : cases) {
        const ServerProcess::Run run = ServerProcess::run(wrong.arguments);
        EXPECT_EQ(run.exitStatus, wrong.status) << wrong.message;
        EXPECT_NE(run.error.find("centro-server: "), std::string::npos) << run.error;
        // The message is searched for as a part of the output, so the wording around it may change
        // without breaking the case.
        EXPECT_NE(run.error.find(wrong.message), std::string::npos) << run.error;
    }
    // No file made, no partial copy left behind.
    EXPECT_EQ(entries(), before);
}

// Only SQLite is run, because these commands work on SQLite files; for a PostgreSQL address the
// backup command points to pg_dump, as one of the cases above checks.
INSTANTIATE_TEST_SUITE_P(Engines, BackupTest, ::testing::Values(Engine::sqlite), EngineName());

}  // namespace
