// SPDX-License-Identifier: Apache-2.0
// A centre's spreadsheet of 10,000 clients brought in as the application sends it: the dry run,
// then the import, each a request through the server's own route (the session check, the body
// read, the rows checked and sorted against the centre's clients, the import's one write
// transaction, the answer written), in-process, without the sockets. Beside it, the same rows
// stored by a bare insert: three statements prepared once (clients, fees, mandates) and run for
// every row in one transaction, on a connection of its own to a database of the same schema.
// Both start each iteration from an empty centre of their own, made before the clock starts.
// SQLite in a temporary folder. Counters (SideBySide.h): medians of wall and CPU time of each
// side and of their ratios. Goal: ratio <= 3.

#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/common/SideBySide.h"
#include "model/AmountCents.h"
#include "model/ClientImport.h"
#include "model/Operations.h"
#include "server/Access.h"
#include "server/ServerOperations.h"
#include "server/SessionToken.h"
#include "server/domain/CalendarMonth.h"
#include "server/http/ApiRoutes.h"
#include "server/http/Router.h"
#include "server/storage/AccountStore.h"
#include "server/storage/OpenDatabase.h"

namespace {

// Feeds one generated set of rows to both sides and checks what each stored before its times are
// reported. The rows are turned into two request bodies for the server side, while the peer binds
// them straight to SQL. Every iteration makes two new database files, each seeded with a manager
// and a centre through the same code, and only then starts the clock. Afterwards the three tables
// are counted and compared with the counts the rows call for; a mismatch ends the benchmark with
// an error.
constexpr int kRows = 10000;

// The rows a centre's spreadsheet gives: accented names, an e-mail each, a fee for most, and a
// direct debit for one in three, half of them with the reference of an older mandate.
std::vector<ClientImportRow> spreadsheet() {
    const char* surnames[] = {"Pérez García", "Ñúñez Çelik", "Fernández-Peñalver", "Íñiguez Soto"};
    const char* names[] = {"Ana", "José Ángel", "Mª Ángeles", "Iñaki"};
    std::vector<ClientImportRow> rows(kRows);
    for (int i = 0; i < kRows; ++i) {
        ClientImportRow& row = rows[static_cast<std::size_t>(i)];
        const std::string n = std::to_string(i);
        row.nombre = names[i % 4];
        // The name changes with every row and the surname every four, 16 pairs in all; the number
        // keeps each full name distinct. Row 5 is "José Ángel", "Ñúñez Çelik 5".
        row.apellidos = std::string(surnames[(i / 4) % 4]) + " " + n;
        row.email = "abonado" + n + "@correo.example";
        // Starting from 10000000 keeps the number at nine digits for every row.
        row.numeroTelefono = "6" + std::to_string(10000000 + i);
        row.direccion = "Calle Mayor " + std::to_string(i % 200 + 1);
        row.ciudad = "Toledo";
        row.codigoPostal = "45001";
        row.provincia = "Toledo";
        row.pais = "España";
        // One row in ten has no birth date; row 13 gets 1963-06-13.
        row.fechaNacimiento = i % 10 == 0 ? "" : std::to_string(1950 + i % 60) + "-06-13";
        // Row 7 gets "37.5" and row 10 none, which leaves 8,000 fees in 10,000 rows.
        row.cuota = i % 5 == 0 ? "" : std::to_string(30 + i % 20) + ".5";
        // Rows 0, 3, 6 and so on to 9999: 3,334 mandates, the even rows with a reference of their
        // own and the odd ones without.
        if (i % 3 == 0) {
            row.iban = "ES9121000418450200051332";
            row.titular = row.nombre + " " + row.apellidos;
            row.referencia = i % 2 == 0 ? "ANTIGUO-" + n : "";
            row.fechaFirma = "2026-03-14";
        }
    }
    return rows;
}

// A database with one manager's empty centre, the routes over it and the manager's session.
struct Served {
    // Members are destroyed in reverse order, so the router goes before the operations its routes
    // were added from, and those before the database they were built on.
    std::unique_ptr<Database> database;
    std::unique_ptr<ServerOperations> operations;
    Router router;
    std::string user;
    std::string authorization;
    std::string path;

    // Every request carries the identity and path that serve filled in; the caller chooses only
    // the body.
    ServerAnswer post(const std::string& body) const {
        ServerRequest request;
        request.method = "POST";
        request.path = path;
        request.idUsuario = user;
        request.authorization = authorization;
        request.body = body;
        return router.dispatch(request);
    }
};

// Makes the database at the location, puts the routes over it, seeds the manager and centre, then
// signs the manager in. Any step that reports failure gives null, and the caller turns that into a
// benchmark error.
std::unique_ptr<Served> serve(const std::string& location) {
    auto served = std::make_unique<Served>();
    std::string error;
    served->database = openDatabase(location, error);
    if (!served->database) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return nullptr;
    }
    served->operations = std::make_unique<ServerOperations>(*served->database);
    addApiRoutes(served->router, *served->operations);
    const std::string setupToken = "banco-de-pruebas";
    std::int64_t manager = 0;
    std::int64_t centre = 0;
    // The user is created first because the setup token, the access check and the centre all need
    // its id.
    const bool seeded = served->database->transaction(TransactionKind::write, [&](SqlSession& sql) {
        const UserEntry user{
            0, "Gestor", "Banco de Pruebas", "1980-01-01", 28001, "Madrid", "Madrid", "España", ""};
        manager = AccountStore::createUser(sql, user).value();
        // Only the token's digest is stored; createCredentials below is given the token itself.
        AccountStore::keepSetupToken(sql, manager, sessionTokenDigest(setupToken));
        const Center center(manager, "Centro", "Gimnasio", "Calle 1", "Madrid", "Madrid", "España",
                            "28001", false, "910000000", "c@example.com");
        centre = AccountStore::createCenter(sql, Access(sql, manager), center).value();
        return true;
    });
    if (!seeded) return nullptr;
    const Outcome<SignedIn> session = served->operations->sessions().createCredentials(
        manager, setupToken, CredentialsEntry{"gestor@example.com", "secreto-de-banco"});
    if (!session.ok()) return nullptr;
    served->user = std::to_string(manager);
    served->authorization = "Bearer " + session.value().token;
    // The path ends in this id, and the peer's side reads it back from there.
    const std::int64_t ofCentre[] = {centre};
    served->path = api::importClients.pathWith(ofCentre);
    return served;
}

// The rows the import stores, as counts of the three tables.
struct Stored {
    std::int64_t clients = 0, fees = 0, mandates = 0;
    bool operator==(const Stored&) const = default;
};

// Uses the same tests for an empty fee or IBAN as bareInsert. For the rows of spreadsheet it gives
// 10,000 clients, 8,000 fees and 3,334 mandates.
Stored expected(const std::vector<ClientImportRow>& rows) {
    Stored out;
    for (const ClientImportRow& row : rows) {
        ++out.clients;
        out.fees += row.cuota.empty() ? 0 : 1;
        out.mandates += row.iban.empty() ? 0 : 1;
    }
    return out;
}

// Owns one SQLite handle, apart from the server's own database object. It opens existing files
// only, as the flags leave out creation, so serve must have run on the path before.
class Connection {
public:
    explicit Connection(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &handle_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            // SQLite usually hands back a handle even when opening fails, and it still has to be
            // closed. The null left behind makes run return false.
            sqlite3_close_v2(handle_);
            handle_ = nullptr;
        }
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { sqlite3_close_v2(handle_); }

    sqlite3* get() const { return handle_; }
    bool run(const char* sql) const {
        return handle_ && sqlite3_exec(handle_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    std::int64_t count(const char* table) const {
        // A table name cannot be a bound parameter, so it is joined into the text; callers pass
        // literals.
        const std::string sql = std::string("SELECT COUNT(*) FROM ") + table;
        sqlite3_stmt* statement = nullptr;
        // Stays -1 when the query fails, which never equals an expected count, so a failed count
        // shows up as a mismatch.
        std::int64_t n = -1;
        if (sqlite3_prepare_v2(handle_, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            n = sqlite3_column_int64(statement, 0);
        }
        sqlite3_finalize(statement);
        return n;
    }
    Stored stored() const { return {count("clients"), count("fees"), count("mandates")}; }

private:
    sqlite3* handle_ = nullptr;
};

// A prepared statement run many times: the binding calls return the statement so that they chain,
// and done ends the chain by running it.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr);
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(statement_); }

    Statement& text(int index, const std::string& value) {
        // SQLITE_STATIC means SQLite keeps the pointer without copying, so the string must live
        // until done has stepped the statement. Indexes start at 1.
        sqlite3_bind_text(statement_, index, value.data(), static_cast<int>(value.size()),
                          SQLITE_STATIC);
        return *this;
    }
    Statement& integer(int index, std::int64_t value) {
        sqlite3_bind_int64(statement_, index, value);
        return *this;
    }
    bool done() {
        // An INSERT that returns no rows ends in SQLITE_DONE; a statement that failed to prepare
        // is null and gives false.
        const bool ok = statement_ && sqlite3_step(statement_) == SQLITE_DONE;
        // Makes the statement ready for the next row but keeps its bindings, so each run must bind
        // every parameter again or it would reuse the last row's pointers.
        sqlite3_reset(statement_);
        return ok;
    }

private:
    sqlite3_stmt* statement_ = nullptr;
};

// The bare insert: every row's client, fee and mandate, in one transaction.
bool bareInsert(const Connection& db, std::int64_t centre, std::int64_t month,
                const std::vector<ClientImportRow>& rows) {
    Statement client(db.get(),
                     "INSERT INTO clients (centre_id, nombre, apellidos, direccion, ciudad,"
                     " provincia, pais, codigo_postal, email, numero_telefono, fecha_nacimiento,"
                     " created_month) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    Statement fee(
        db.get(),
        "INSERT INTO fees (client_id, importe_cents, periodicidad) VALUES (?, ?, 'Mensual')");
    Statement mandate(db.get(),
                      "INSERT INTO mandates (client_id, centre_id, titular, iban, referencia,"
                      " fecha_firma, amended) VALUES (?, ?, ?, ?, ?, ?, 0)");
    // Takes the write lock at once instead of at the first insert.
    if (!db.run("BEGIN IMMEDIATE")) return false;
    bool ok = true;
    for (const ClientImportRow& row : rows) {
        // After a first failure the short circuit skips every later insert, and the loop runs out
        // to the ROLLBACK.
        ok = ok && client.integer(1, centre)
                       .text(2, row.nombre)
                       .text(3, row.apellidos)
                       .text(4, row.direccion)
                       .text(5, row.ciudad)
                       .text(6, row.provincia)
                       .text(7, row.pais)
                       .text(8, row.codigoPostal)
                       .text(9, row.email)
                       .text(10, row.numeroTelefono)
                       .text(11, row.fechaNacimiento)
                       .integer(12, month)
                       .done();
        // Read before the fee and mandate inserts, which would replace it with their own row ids.
        const std::int64_t id = sqlite3_last_insert_rowid(db.get());
        if (!row.cuota.empty())
            ok = ok && fee.integer(1, id).integer(2, *parseCents(row.cuota)).done();
        if (!row.iban.empty()) {
            // Client 4 without a reference gets "MANDATO-4-1". The string is a named local so that
            // it outlives the step that reads it.
            const std::string reference =
                row.referencia.empty() ? "MANDATO-" + std::to_string(id) + "-1" : row.referencia;
            ok = ok && mandate.integer(1, id)
                           .integer(2, centre)
                           .text(3, row.titular)
                           .text(4, row.iban)
                           .text(5, reference)
                           .text(6, row.fechaFirma)
                           .done();
        }
    }
    // True only if every insert and the COMMIT succeeded; a ROLLBACK that works still gives false.
    return db.run(ok ? "COMMIT" : "ROLLBACK") && ok;
}

void BM_DryRunAndImport_AgainstBareInsert(benchmark::State& state,
                                          const std::filesystem::path& folder) {
    const std::vector<ClientImportRow> rows = spreadsheet();
    const Stored wanted = expected(rows);
    ClientImport import;
    import.filas = rows;
    import.simular = true;
    // Both bodies are written once, before the loop, so building the JSON is not in the measured
    // time. They differ only in simular.
    const std::string dryRun = import.jsonRepresentation();
    import.simular = false;
    const std::string stored = import.jsonRepresentation();
    const std::int64_t month = CalendarMonth::current().key();

    side_by_side::Pairs pairs("import", "bare_insert", "ms");
    // Numbers the files so that no iteration meets the rows of an earlier one.
    int round = 0;
    // The two sides must return a Cost, so they leave their errors here for the check after
    // runPair.
    std::string fault;
    for (auto _ : state) {
        const std::string ours = (folder / ("ours-" + std::to_string(round) + ".sqlite3")).string();
        const std::string peer = (folder / ("peer-" + std::to_string(round) + ".sqlite3")).string();
        ++round;
        side_by_side::runPair(
            state, pairs,
            [&] {
                const std::unique_ptr<Served> served = serve(ours);
                if (!served) {
                    fault = "the centre cannot be made";
                    return side_by_side::Cost{};
                }
                int checked = 0, imported = 0;
                // One measurement spans both requests, so the import's time is the dry run and the
                // import added together.
                const side_by_side::Cost cost = side_by_side::measure([&] {
                    checked = served->post(dryRun).status;
                    imported = served->post(stored).status;
                });
                if (checked != 200 || imported != 200) fault = "an answer was not 200";
                // Counted through a second connection, after the clock has stopped, so it sees
                // what was really committed.
                if (Connection(ours).stored() != wanted) fault = "the import stored other rows";
                return cost;
            },
            [&] {
                // The schema the server makes, and its centre, on a database of the peer's own.
                std::int64_t centre = 0;
                {
                    // The inner block ends the server's hold on the file before the bare
                    // connection opens it.
                    const std::unique_ptr<Served> made = serve(peer);
                    if (!made) {
                        fault = "the peer's centre cannot be made";
                        return side_by_side::Cost{};
                    }
                    // The id is what follows the last slash: a path ending in "/1" gives 1.
                    centre = std::stoll(made->path.substr(made->path.rfind('/') + 1));
                }
                const Connection db(peer);
                bool ok = false;
                // Preparing the three statements and the commit fall inside the measured time;
                // opening the connection does not.
                const side_by_side::Cost cost =
                    side_by_side::measure([&] { ok = bareInsert(db, centre, month, rows); });
                if (!ok || db.stored() != wanted) fault = "the bare insert failed";
                return cost;
            });
        // Leaves before the report, so the zero costs of a failed side never reach the medians.
        if (!fault.empty()) {
            state.SkipWithError(fault.c_str());
            return;
        }
    }
    pairs.report(state);
    state.counters["rows"] = kRows;
    // The size of the import's body alone, in millions of bytes.
    state.counters["body_MB"] = static_cast<double>(stored.size()) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    // The process id in the name keeps two runs at the same time out of each other's files.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("centro-import-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    // Registered here because the benchmark needs the folder, which the lambda holds by reference
    // and which outlives the run. Ten iterations let each side go first five times.
    benchmark::RegisterBenchmark(
        "DryRunAndImportBesideBareInsert/sqlite",
        [&folder](benchmark::State& state) { BM_DryRunAndImport_AgainstBareInsert(state, folder); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Comes after the run, when the connections to the files inside have been closed.
    std::filesystem::remove_all(folder);
    return 0;
}
