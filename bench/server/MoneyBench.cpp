// SPDX-License-Identifier: Apache-2.0
// The month's summary and the debts of a centre with 10,000 clients and 24 months of payments,
// each beside its peer on the same database in the same run: the summary beside the pending list
// of the same month, the debts beside the clients list. Each side is a request through the
// server's own routes (the session check, the operation's read transaction, the answer written
// as the front end sends it), in-process, without the sockets, which cost both sides alike.
// SQLite in a temporary folder; PostgreSQL too when CENTRO_BENCH_POSTGRES_URI or
// CENTRO_TEST_POSTGRES_URI names a database, in a schema of the run's own made and dropped there
// (RunSchema.h). Each engine's database must hold exactly the rows the run seeded, or the run
// fails. Counters (SideBySide.h):
// medians of wall and CPU time of each side and of their ratios. Goals: summary <= 1x the
// pending list, debts <= 2x the clients list.

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <benchmark/benchmark.h>
#include <pqxx/pqxx>

#include "bench/common/SideBySide.h"
#include "bench/server/BenchClient.h"
#include "bench/server/RunSchema.h"
#include "model/Operations.h"
#include "server/Access.h"
#include "server/ServerOperations.h"
#include "server/SessionToken.h"
#include "server/domain/CalendarMonth.h"
#include "server/http/ApiRoutes.h"
#include "server/http/Router.h"
#include "server/storage/AccountStore.h"
#include "server/storage/ClientStore.h"
#include "server/storage/OpenDatabase.h"
#include "server/storage/PaymentStore.h"

namespace {

constexpr int kClients = 10000;
constexpr int kMonths = 24;

CalendarMonth monthsBack(CalendarMonth month, int back) {
    const std::int64_t index = month.anio * 12 + month.mes - 1 - back;
    return {index % 12 + 1, index / 12};
}

// A database with one manager's centre, the routes over it and the manager's session.
struct Served {
    std::unique_ptr<Database> database;
    std::unique_ptr<ServerOperations> operations;
    Router router;
    std::string user;
    std::string authorization;
    std::int64_t centre = 0;
    // The rows the seed wrote, to be matched against what the database holds.
    std::int64_t clients = 0;
    std::int64_t payments = 0;

    ServerAnswer get(const std::string& path) const {
        ServerRequest request;
        request.method = "GET";
        request.path = path;
        request.idUsuario = user;
        request.authorization = authorization;
        return router.dispatch(request);
    }
};

// Every client joined 23 months ago with a fee of its own; each month about one client in ten
// has not paid, a different tenth each month.
bool seed(Served& served) {
    const std::string setupToken = "banco-de-pruebas";
    const CalendarMonth now = CalendarMonth::current();
    std::int64_t manager = 0;
    const bool seeded = served.database->transaction(TransactionKind::write, [&](SqlSession& sql) {
        const UserEntry user{
            0, "Gestor", "Banco de Pruebas", "1980-01-01", 28001, "Madrid", "Madrid", "España", ""};
        manager = AccountStore::createUser(sql, user).value();
        AccountStore::keepSetupToken(sql, manager, sessionTokenDigest(setupToken));
        const Center centre(manager, "Centro", "Gimnasio", "Calle 1", "Madrid", "Madrid", "España",
                            "28001", false, "910000000", "c@example.com");
        served.centre = AccountStore::createCenter(sql, Access(sql, manager), centre).value();
        for (int i = 0; i < kClients; ++i) {
            const std::int64_t id =
                ClientStore::create(sql, Access(sql, manager), benchClient(served.centre, i),
                                    monthsBack(now, kMonths - 1))
                    .value();
            ClientStore::saveFee(sql, Access(sql, manager),
                                 FeeEntry{id, 3000 + i % 7 * 100, "Mensual"});
            ++served.clients;
            for (int back = 0; back < kMonths; ++back) {
                if ((i + back * 3) % 10 == 0) continue;
                const CalendarMonth month = monthsBack(now, back);
                PaymentStore::create(sql, Access(sql, manager), id, month.mes, month.anio);
                ++served.payments;
            }
        }
        return true;
    });
    if (!seeded) return false;
    const Outcome<SignedIn> session = served.operations->sessions().createCredentials(
        manager, setupToken,
        CredentialsEntry{"gestor" + std::to_string(getpid()) + "@example.com", "secreto-de-banco"});
    if (!session.ok()) return false;
    served.user = std::to_string(manager);
    served.authorization = "Bearer " + session.value().token;
    return true;
}

// PostgreSQL as it is in service: its autovacuum analyses and vacuums a table within a minute or
// so of many rows changing. Measured straight after the seed, the plans would be made without
// statistics, or with them, depending on when the autovacuum came round.
bool settle(const std::string& uri) {
    try {
        pqxx::connection connection(uri);
        pqxx::nontransaction(connection).exec0("VACUUM ANALYZE");
        return true;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "VACUUM ANALYZE: %s\n", failure.what());
        return false;
    }
}

// The figures speak of the rows this run seeded: the database must hold those and no others.
bool holdsOnlyTheSeed(const Served& served) {
    std::int64_t centres = 0;
    std::int64_t clients = 0;
    std::int64_t payments = 0;
    const bool counted = served.database->transaction(TransactionKind::read, [&](SqlSession& sql) {
        centres = sql.query("SELECT COUNT(*) FROM centres").at(0).integer(0);
        clients = sql.query("SELECT COUNT(*) FROM clients").at(0).integer(0);
        payments = sql.query("SELECT COUNT(*) FROM payments").at(0).integer(0);
        return true;
    });
    const std::string engine(served.database->engineName());
    std::fprintf(stderr,
                 "%s: the measured database holds centres %lld, clients %lld, payments %lld\n",
                 engine.c_str(), static_cast<long long>(centres), static_cast<long long>(clients),
                 static_cast<long long>(payments));
    if (counted && centres == 1 && clients == served.clients && payments == served.payments)
        return true;
    std::fprintf(stderr, "%s: this run seeded centres 1, clients %lld, payments %lld\n",
                 engine.c_str(), static_cast<long long>(served.clients),
                 static_cast<long long>(served.payments));
    return false;
}

std::unique_ptr<Served> serve(const std::string& location) {
    auto served = std::make_unique<Served>();
    std::string error;
    served->database = openDatabase(location, error);
    if (!served->database) return nullptr;
    served->operations = std::make_unique<ServerOperations>(*served->database);
    addApiRoutes(served->router, *served->operations);
    if (!seed(*served)) return nullptr;
    if (served->database->engineName() == "postgresql" && !settle(location)) return nullptr;
    if (!holdsOnlyTheSeed(*served)) return nullptr;
    return served;
}

// Both requests in every iteration, side by side; either failing ends the benchmark.
void compare(benchmark::State& state, const Served& served, const std::string& ours,
             const std::string& peer, const char* oursName, const char* peerName) {
    side_by_side::Pairs pairs(oursName, peerName, "ms");
    int status = 200;
    std::size_t bytes = 0;
    const auto request = [&](const std::string& path, std::size_t& size) {
        return side_by_side::measure([&] {
            const ServerAnswer answer = served.get(path);
            if (answer.status != 200) status = answer.status;
            size = answer.body.size();
        });
    };
    std::size_t peerBytes = 0;
    for (auto _ : state) {
        side_by_side::runPair(
            state, pairs, [&] { return request(ours, bytes); },
            [&] { return request(peer, peerBytes); });
        if (status != 200) {
            state.SkipWithError(("answer " + std::to_string(status)).c_str());
            return;
        }
    }
    pairs.report(state);
    state.counters[std::string(oursName) + "_bytes"] = static_cast<double>(bytes);
    state.counters[std::string(peerName) + "_bytes"] = static_cast<double>(peerBytes);
}

void registerOn(const Served& served, const std::string& engine) {
    const CalendarMonth month = monthsBack(CalendarMonth::current(), 1);
    const std::int64_t ofMonth[] = {served.centre, month.mes, month.anio};
    const std::int64_t ofCentre[] = {served.centre};
    const std::string summary = api::getMonthSummary.pathWith(ofMonth);
    const std::string pending = api::getPendingPayments.pathWith(ofMonth);
    const std::string debts = api::getDebts.pathWith(ofCentre);
    const std::string clients = api::getClientsCenter.pathWith(ofCentre);
    benchmark::RegisterBenchmark(("SummaryBesidePendingList/" + engine).c_str(),
                                 [&served, summary, pending](benchmark::State& state) {
                                     compare(state, served, summary, pending, "summary", "pending");
                                 })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("DebtsBesideClientsList/" + engine).c_str(),
                                 [&served, debts, clients](benchmark::State& state) {
                                     compare(state, served, debts, clients, "debts", "clients");
                                 })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("centro-money-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    int status = 0;
    {
        std::unique_ptr<Served> sqlite = serve((folder / "money.sqlite3").string());
        const std::string uri = benchPostgresUri();
        std::unique_ptr<RunSchema> schema;
        std::unique_ptr<Served> postgres;
        if (!uri.empty()) {
            std::string error;
            schema = RunSchema::make(uri, error);
            if (schema) {
                postgres = serve(schema->uri());
            } else {
                std::fprintf(stderr, "postgresql: %s\n", error.c_str());
            }
        }
        // A PostgreSQL that was named and cannot be measured fails the run, after SQLite's.
        if (!uri.empty() && !postgres) status = 1;
        if (!sqlite) {
            status = 1;
        } else {
            registerOn(*sqlite, "sqlite");
            if (postgres) registerOn(*postgres, "postgres");
            benchmark::Initialize(&argc, argv);
            benchmark::RunSpecifiedBenchmarks();
            benchmark::Shutdown();
        }
    }
    std::filesystem::remove_all(folder);
    return status;
}
