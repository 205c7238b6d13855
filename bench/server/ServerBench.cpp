// Requests per second and latency of centro-server under 8 keep-alive connections on loopback:
// the client list of a 100-client centre and payment registration, on SQLite and on PostgreSQL
// (CENTRO_BENCH_POSTGRES_URI, or else CENTRO_TEST_POSTGRES_URI), and the same HTTP stack
// answering a fixed body of the list's size, the limit the routes can approach.
// CENTRO_BENCH_SECONDS sets the time each load runs (default 3).

#include <cstdlib>
#include <filesystem>
#include <thread>

#include <benchmark/benchmark.h>

#include "bench/server/LoadGenerator.h"
#include "server/http/AnswerForms.h"
#include "server/http/ApiRoutes.h"
#include "server/http/HttpFrontEnd.h"
#include "server/storage/AccountStore.h"
#include "server/storage/ClientStore.h"
#include "server/storage/OpenDatabase.h"
#include "server/storage/Transactions.h"
#include "tests/support/WireSamples.h"

namespace {

constexpr int connections = 8;
constexpr int centreClients = 100;

std::chrono::milliseconds loadTime() {
    const char* seconds = std::getenv("CENTRO_BENCH_SECONDS");
    const double value = seconds ? std::atof(seconds) : 3.0;
    return std::chrono::milliseconds(static_cast<long>((value > 0 ? value : 3.0) * 1000));
}

std::string postgresUri() {
    for (const char* name : {"CENTRO_BENCH_POSTGRES_URI", "CENTRO_TEST_POSTGRES_URI"}) {
        if (const char* uri = std::getenv(name); uri && *uri) {
            return uri;
        }
    }
    return {};
}

// The HTTP front end of centro-server on a free loopback port, serving on its own thread. The
// request log goes to /dev/null: it is written as in production, and thrown away.
class BenchServer {
public:
    explicit BenchServer(const std::function<void(Router&)>& routes) {
        log_ = std::fopen("/dev/null", "w");
        FrontEndSettings settings;
        settings.log = log_;
        std::string error;
        frontEnd_ = HttpFrontEnd::make(settings, error);
        routes(router_);
        frontEnd_->dispatchTo(router_);
        port_ = frontEnd_->bind("127.0.0.1", 0);
        thread_ = std::thread([this] { frontEnd_->serve(); });
    }
    ~BenchServer() {
        frontEnd_->stop();
        thread_.join();
        std::fclose(log_);
    }
    int port() const { return port_; }

private:
    std::FILE* log_ = nullptr;
    Router router_;
    std::unique_ptr<HttpFrontEnd> frontEnd_;
    std::thread thread_;
    int port_ = -1;
};

// A database with one manager whose centre has 100 clients with fees.
struct Centre {
    std::unique_ptr<Database> database;
    std::int64_t manager = 0;
    std::int64_t centre = 0;
    std::vector<std::int64_t> clients;
};

std::optional<Centre> seed(const std::string& location, std::string& error) {
    Centre seeded;
    seeded.database = openDatabase(location, error);
    if (!seeded.database) {
        return std::nullopt;
    }
    const bool ran = seeded.database->transaction(TransactionKind::write, [&](SqlSession& sql) {
        UserEntry user{0,     "Gestor", "Banco de Pruebas", "1980-01-01",
                       28001, "Madrid", "Madrid",           "España"};
        seeded.manager = AccountStore::createUser(sql, user).value();
        const Center centre(seeded.manager, "Centro de carga", "Gimnasio", "Calle 1", "Madrid",
                            "Madrid", "España", "28001", false, "910000000", "c@example.com");
        seeded.centre = AccountStore::createCentre(sql, seeded.manager, centre).value();
        for (int index = 0; index < centreClients; ++index) {
            ClientEntry client{0,
                               seeded.centre,
                               "Nombre " + std::to_string(index),
                               "Apellido Apellido " + std::to_string(index),
                               "Calle Mayor 10",
                               "Madrid",
                               "Madrid",
                               "España",
                               "28001",
                               "abonado" + std::to_string(index) + "@example.com",
                               "600000000",
                               "1990-01-01"};
            const std::int64_t id =
                ClientStore::create(sql, seeded.manager, client, CalendarMonth::current()).value();
            ClientStore::saveFee(sql, seeded.manager, Receipt(id, 30.0, "Mensual"));
            seeded.clients.push_back(id);
        }
        return true;
    });
    if (!ran) {
        error = "the benchmark centre cannot be written";
        return std::nullopt;
    }
    return seeded;
}

void report(benchmark::State& state, const LoadResult& result) {
    state.SetIterationTime(result.seconds);
    state.counters["requests"] = static_cast<double>(result.requests);
    state.counters["failures"] = static_cast<double>(result.failures);
    state.counters["req_per_s"] = static_cast<double>(result.requests) / result.seconds;
    state.counters["p50_ms"] = result.p50Milliseconds;
    state.counters["p99_ms"] = result.p99Milliseconds;
}

// location: a file path or a PostgreSQL URI; empty skips.
void routesBenchmark(benchmark::State& state, const std::string& location, bool payments) {
    if (location.empty()) {
        state.SkipWithError("no PostgreSQL: set CENTRO_BENCH_POSTGRES_URI");
        return;
    }
    std::string error;
    std::optional<Centre> centre = seed(location, error);
    if (!centre) {
        state.SkipWithError(error.c_str());
        return;
    }
    ServerOperations operations(*centre->database);
    const BenchServer server([&](Router& router) { addApiRoutes(router, operations); });
    const httplib::Headers headers = {{"idUsuario", std::to_string(centre->manager)}};
    const std::string list = "/api/abonados/centro/" + std::to_string(centre->centre);
    for (auto _ : state) {
        const LoadResult result = runLoad(
            server.port(), connections, loadTime(), [&](httplib::Client& client, std::uint64_t n) {
                if (!payments) {
                    return client.Get(list, headers);
                }
                // Each request a payment not made before: client, then month, then year.
                const std::int64_t target = centre->clients[n % centreClients];
                const std::uint64_t month = n / centreClients;
                const std::string body =
                    Forms::payment(target, static_cast<std::int64_t>(month % 12 + 1),
                                   static_cast<std::int64_t>(1000 + month / 12))
                        .dump(2);
                return client.Post("/api/pagos/crear", headers, body, "application/json");
            });
        report(state, result);
    }
}

void fixedBodyBenchmark(benchmark::State& state) {
    // The body of the list of 100 clients, written once.
    std::vector<ClientEntry> clients;
    for (int index = 0; index < centreClients; ++index) {
        clients.push_back({index + 1, 1, "Nombre " + std::to_string(index),
                           "Apellido Apellido " + std::to_string(index), "Calle Mayor 10", "Madrid",
                           "Madrid", "España", "28001",
                           "abonado" + std::to_string(index) + "@example.com", "600000000",
                           "1990-01-01"});
    }
    const std::string body = clientsAnswer(clients).dump();
    static constexpr Operation fixed{"fixed", HttpMethod::get, "/fixed", UserHeader::none};
    const BenchServer server([&](Router& router) {
        router.add(fixed, [&](const ServerRequest&, std::span<const std::string_view>) {
            return ServerAnswer{200, body, {}};
        });
    });
    for (auto _ : state) {
        report(state, runLoad(server.port(), connections, loadTime(),
                              [](httplib::Client& client, std::uint64_t) {
                                  return client.Get("/fixed");
                              }));
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = (std::filesystem::temp_directory_path() /
                                ("centro-server-bench-" + std::to_string(getpid())))
                                   .string();
    std::filesystem::create_directories(folder);
    const std::string postgres = postgresUri();

    const auto add = [](const char* name, auto function) {
        benchmark::RegisterBenchmark(name, function)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    };
    add("FixedBody", fixedBodyBenchmark);
    add("ClientList/sqlite",
        [&](benchmark::State& state) { routesBenchmark(state, folder + "/list.sqlite3", false); });
    add("ClientList/postgresql",
        [&](benchmark::State& state) { routesBenchmark(state, postgres, false); });
    add("PaymentRegistration/sqlite", [&](benchmark::State& state) {
        routesBenchmark(state, folder + "/payments.sqlite3", true);
    });
    add("PaymentRegistration/postgresql",
        [&](benchmark::State& state) { routesBenchmark(state, postgres, true); });

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(folder);
    return 0;
}
