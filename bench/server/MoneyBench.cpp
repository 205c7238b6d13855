// The month's summary and the debts of a centre with 10,000 clients and 24 months of payments,
// each beside its peer on the same database in the same iteration: the summary beside the
// pending list of the same month, the debts beside the clients list. Each side is the server's
// operation (one read transaction) and its answer written as JSON text, as a route gives it;
// SQLite in a temporary folder. Counters: both means, wall and CPU, and their ratios. Goals:
// summary <= 1x the pending list, debts <= 2x the clients list.

#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>

#include <benchmark/benchmark.h>

#include "server/CalendarMonth.h"
#include "server/ServerOperations.h"
#include "server/http/AnswerForms.h"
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

struct Seeded {
    std::unique_ptr<Database> database;
    UserId manager{0};
    CenterId centre{0};
};

// Every client joined 23 months ago with a fee; each month about one client in ten has not paid.
Seeded seed(const std::string& location) {
    Seeded seeded;
    std::string error;
    seeded.database = openDatabase(location, error);
    if (!seeded.database) return seeded;
    const CalendarMonth now = CalendarMonth::current();
    seeded.database->transaction(TransactionKind::write, [&](SqlSession& sql) {
        UserEntry user{0,     "Gestor", "Banco de Pruebas", "1980-01-01",
                       28001, "Madrid", "Madrid",           "España"};
        const std::int64_t manager = AccountStore::createUser(sql, user).value();
        const Center centre(manager, "Centro", "Gimnasio", "Calle 1", "Madrid", "Madrid", "España",
                            "28001", false, "910000000", "c@example.com");
        const std::int64_t centreId = AccountStore::createCentre(sql, manager, centre).value();
        for (int i = 0; i < kClients; ++i) {
            const ClientEntry client{0,
                                     centreId,
                                     "Nombre " + std::to_string(i),
                                     "Apellido Apellido " + std::to_string(i),
                                     "Calle Mayor 10",
                                     "Madrid",
                                     "Madrid",
                                     "España",
                                     "28001",
                                     "abonado" + std::to_string(i) + "@example.com",
                                     "600000000",
                                     "1990-01-01"};
            const std::int64_t id =
                ClientStore::create(sql, manager, client, monthsBack(now, kMonths - 1)).value();
            ClientStore::saveFee(sql, manager, Receipt(id, 30.0 + i % 7, "Mensual"));
            for (int back = 0; back < kMonths; ++back) {
                if ((i + back * 3) % 10 == 0) continue;
                const CalendarMonth month = monthsBack(now, back);
                PaymentStore::create(sql, manager, id, month.mes, month.anio);
            }
        }
        seeded.manager = UserId(manager);
        seeded.centre = CenterId(centreId);
        return true;
    });
    return seeded;
}

struct Clocks {
    std::chrono::steady_clock::time_point wall = std::chrono::steady_clock::now();
    std::clock_t cpu = std::clock();
};

// Runs the peer, then the measured side, in every iteration.
void compare(benchmark::State& state, const std::function<std::size_t()>& peer,
             const std::function<std::size_t()>& measured) {
    double peerWall = 0, peerCpu = 0, wall = 0, cpu = 0;
    const auto since = [](const Clocks& from, double& w, double& c) {
        const Clocks now;
        w += std::chrono::duration<double>(now.wall - from.wall).count();
        c += static_cast<double>(now.cpu - from.cpu) / CLOCKS_PER_SEC;
    };
    for (auto _ : state) {
        const Clocks start;
        benchmark::DoNotOptimize(peer());
        since(start, peerWall, peerCpu);
        const Clocks between;
        benchmark::DoNotOptimize(measured());
        since(between, wall, cpu);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["peerWallMs"] = 1000 * peerWall / n;
    state.counters["peerCpuMs"] = 1000 * peerCpu / n;
    state.counters["wallMs"] = 1000 * wall / n;
    state.counters["cpuMs"] = 1000 * cpu / n;
    state.counters["ratioWall"] = wall / peerWall;
    state.counters["ratioCpu"] = cpu / peerCpu;
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("centro-money-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    {
        Seeded seeded = seed((folder / "money.sqlite3").string());
        if (!seeded.database) return 1;
        ServerOperations operations(*seeded.database);
        const CalendarMonth month = monthsBack(CalendarMonth::current(), 1);

        benchmark::RegisterBenchmark("SummaryBesidePendingList", [&](benchmark::State& state) {
            compare(
                state,
                [&] {
                    return pendingAnswer(operations
                                             .getPendingPayments(seeded.manager, seeded.centre,
                                                                 month.mes, month.anio)
                                             .value())
                        .dump()
                        .size();
                },
                [&] {
                    return summaryAnswer(operations
                                             .getMonthSummary(seeded.manager, seeded.centre,
                                                              month.mes, month.anio)
                                             .value())
                        .dump()
                        .size();
                });
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("DebtsBesideClientsList", [&](benchmark::State& state) {
            compare(
                state,
                [&] {
                    return clientsAnswer(
                               operations.getClientsCenter(seeded.manager, seeded.centre).value())
                        .dump()
                        .size();
                },
                [&] {
                    return debtsAnswer(operations.getDebts(seeded.manager, seeded.centre).value())
                        .dump()
                        .size();
                });
        })->Unit(benchmark::kMillisecond);

        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    std::filesystem::remove_all(folder);
    return 0;
}
