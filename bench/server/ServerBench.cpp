// SPDX-License-Identifier: Apache-2.0
// centro-server under 8 keep-alive connections on loopback, each measure beside its peer in the
// same run:
//   FixedAnswer            the server's HTTP stack answering a fixed body (the list of 100
//                          clients' bytes), against nginx serving a file of those bytes;
//   ClientList/N/engine    the client list of a centre of N clients, against the same stack
//                          answering a fixed body of exactly the list's bytes;
//   PaymentRegistration    payments on SQLite, against a bare loop of one-row transactions
//                          with the server's own pragmas in the same folder (the sync limit);
//                          on PostgreSQL, the figure alone;
//   ClientList/100/idle    the list of 100 while 1,000 idle connections are open, against the
//                          same without them (p99 latency);
//   KeptList/N/sqlite      the client list of N as the server keeps it (the answer cache of
//                          the server's default size), plain and gzip-compressed, against nginx
//                          serving a file of the same bytes (gzip_static for the compressed one);
//   ListAfterWrite/10000   the same list when every request follows a write to the centre's
//                          data (its version advanced just before, so nothing kept fits),
//                          against nginx serving the same bytes;
//   Revalidation/10000     If-None-Match with the list's ETag, answered 304, against nginx
//                          answering 304 to its own ETag of the file;
//   KeptList/10000/postgresql/vs_sqlite  the kept list on PostgreSQL against SQLite.
// Every line gives the rate, p50 and p99 latency and the server's CPU time per request beside
// the wall time; "ratio" is measure / peer (of rates; of p99 latencies for the idle case).
// PostgreSQL: CENTRO_BENCH_POSTGRES_URI, or else CENTRO_TEST_POSTGRES_URI, in a schema of the
// run's own made and dropped there (RunSchema.h). CENTRO_BENCH_SECONDS sets the time each load
// runs (default 3).

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <thread>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "bench/common/SideBySide.h"
#include "bench/server/BenchClient.h"
#include "bench/server/LoadGenerator.h"
#include "bench/server/RunSchema.h"
#include "server/Access.h"
#include "server/SessionToken.h"
#include "server/domain/UnixTime.h"
#include "server/http/AnswerCache.h"
#include "server/http/ApiRoutes.h"
#include "server/http/BeastFrontEnd.h"
#include "server/storage/AccountStore.h"
#include "server/storage/ClientStore.h"
#include "server/storage/OpenDatabase.h"
#include "server/storage/SessionStore.h"
#include "server/storage/SqliteDatabase.h"
#include "server/storage/Transactions.h"
#include "tests/server/support/NginxProcess.h"
#include "tests/support/WireSamples.h"

namespace {

constexpr int connections = 8;
constexpr int idleConnections = 1000;

std::chrono::milliseconds loadTime() {
    const char* seconds = std::getenv("CENTRO_BENCH_SECONDS");
    const double value = seconds ? std::atof(seconds) : 3.0;
    return std::chrono::milliseconds(static_cast<long>((value > 0 ? value : 3.0) * 1000));
}

// The run's own schema in the named PostgreSQL, made on first use. Constructed (empty) before
// main, so destroyed after the databases that the benchmarks seeded, once they are closed.
std::unique_ptr<RunSchema> runSchema;

// Where the PostgreSQL benchmarks seed and measure; empty when no PostgreSQL is named or the
// run's schema cannot be made there (the reason on standard error).
const std::string& postgresLocation() {
    static const std::string location = [] {
        const std::string uri = benchPostgresUri();
        if (uri.empty()) return std::string();
        std::string error;
        runSchema = RunSchema::make(uri, error);
        if (!runSchema) {
            std::fprintf(stderr, "postgresql: %s\n", error.c_str());
            return std::string();
        }
        return runSchema->uri();
    }();
    return location;
}

// The HTTP front end of centro-server on a free loopback port, serving on its own thread. The
// request log goes to /dev/null: it is written as in production, and thrown away.
class BenchServer {
public:
    explicit BenchServer(const std::function<void(Router&)>& routes)
        : log_(std::fopen("/dev/null", "w")) {
        FrontEndSettings settings;
        settings.log = log_;
        routes(router_);
        std::string error;
        frontEnd_ = BeastFrontEnd::make(
            settings, [this](const ServerRequest& request) { return router_.dispatch(request); },
            error);
        port_ = frontEnd_->bind("127.0.0.1", 0);
        thread_ = std::thread([this] { frontEnd_->serve(); });
    }
    ~BenchServer() {
        frontEnd_->stop();
        thread_.join();
        std::fclose(log_);
    }
    int port() const { return port_; }
    std::size_t openConnections() const { return frontEnd_->openConnections(); }

private:
    std::FILE* log_ = nullptr;
    Router router_;
    std::unique_ptr<BeastFrontEnd> frontEnd_;
    std::thread thread_;
    int port_ = -1;
};

constexpr Operation fixedAnswer{"fixedAnswer", HttpMethod::get, "/fixed", UserHeader::none};

// The front end answering GET /fixed with body.
std::unique_ptr<BenchServer> fixedAnswerServer(const std::string& body) {
    return std::make_unique<BenchServer>([&body](Router& router) {
        router.add(fixedAnswer, [&body](const ServerRequest&, std::span<const std::string_view>) {
            return ServerAnswer{200, body, {}};
        });
    });
}

// A load with the CPU time its server spent on it.
struct Measured {
    LoadResult load;
    double serverCpuSeconds = 0;

    double rate() const { return static_cast<double>(load.requests) / load.seconds; }
    double cpuMicrosecondsPerRequest() const {
        return load.requests ? serverCpuSeconds * 1e6 / static_cast<double>(load.requests) : 0;
    }
};

// A load on a server of this process: the process's CPU time less the generator's.
Measured inProcess(int port, const LoadRequest& request, int status = 200) {
    const double before = side_by_side::processCpuSeconds();
    Measured measured{runLoad(port, connections, loadTime(), request, status)};
    measured.serverCpuSeconds =
        side_by_side::processCpuSeconds() - before - measured.load.clientCpuSeconds;
    return measured;
}

void report(benchmark::State& state, const Measured& measure, const Measured& peer, double ratio) {
    state.SetIterationTime(measure.load.seconds);
    state.counters["req_per_s"] = measure.rate();
    state.counters["p50_ms"] = measure.load.p50Milliseconds;
    state.counters["p99_ms"] = measure.load.p99Milliseconds;
    state.counters["cpu_us_per_req"] = measure.cpuMicrosecondsPerRequest();
    state.counters["failures"] = static_cast<double>(measure.load.failures + peer.load.failures);
    state.counters["peer_req_per_s"] = peer.rate();
    state.counters["peer_p99_ms"] = peer.load.p99Milliseconds;
    state.counters["peer_cpu_us_per_req"] = peer.cpuMicrosecondsPerRequest();
    state.counters["ratio"] = ratio;
}

// A manager's centre with clients and their fees, and the manager's session.
struct Centre {
    std::int64_t manager = 0;
    std::int64_t centre = 0;
    std::vector<std::int64_t> clients;
    std::string token;

    // As the application sends them: every request passes the session check.
    std::string headers() const {
        return "idUsuario: " + std::to_string(manager) + "\r\nAuthorization: Bearer " + token +
               "\r\n";
    }
    std::string listRequest() const {
        return getRequest("/api/abonados/centro/" + std::to_string(centre), headers());
    }
};

std::optional<Centre> seedCentre(Database& database, int clients) {
    Centre seeded;
    const bool ran = database.transaction(TransactionKind::write, [&](SqlSession& sql) {
        UserEntry user{
            0, "Gestor", "Banco de Pruebas", "1980-01-01", 28001, "Madrid", "Madrid", "España", ""};
        seeded.manager = AccountStore::createUser(sql, user).value();
        seeded.token = newSessionToken().value();
        AccountStore::createCredentials(
            sql, seeded.manager, "carga" + std::to_string(clients) + "@example.com", "unused");
        SessionStore::create(sql, seeded.manager, sessionTokenDigest(seeded.token), unixSeconds());
        const Center centre(seeded.manager, "Centro de carga", "Gimnasio", "Calle 1", "Madrid",
                            "Madrid", "España", "28001", false, "910000000", "c@example.com");
        seeded.centre =
            AccountStore::createCenter(sql, Access(sql, seeded.manager), centre).value();
        for (int index = 0; index < clients; ++index) {
            const std::int64_t id =
                ClientStore::create(sql, Access(sql, seeded.manager),
                                    benchClient(seeded.centre, index), CalendarMonth::current())
                    .value();
            ClientStore::saveFee(sql, Access(sql, seeded.manager), Receipt(id, 30.0, "Mensual"));
            seeded.clients.push_back(id);
        }
        return true;
    });
    return ran ? std::optional(seeded) : std::nullopt;
}

// One database per location, seeded once with a centre of 100 clients and one of 10,000.
struct Seeded {
    std::unique_ptr<Database> database;
    std::unique_ptr<ServerOperations> operations;
    Centre small;
    Centre large;
};

std::string benchFolder;

// The database at location (a file path or a PostgreSQL URI; empty when none is named), seeded
// on first use; null, with the benchmark skipped and the reason given, when it cannot be had.
Seeded* seeded(benchmark::State& state, const std::string& location) {
    if (location.empty()) {
        state.SkipWithError(
            "no PostgreSQL: set CENTRO_BENCH_POSTGRES_URI to a database in which the run may "
            "create a schema");
        return nullptr;
    }
    static std::map<std::string, std::unique_ptr<Seeded>> databases;
    auto& slot = databases[location];
    if (!slot) {
        auto fresh = std::make_unique<Seeded>();
        std::string error;
        fresh->database = openDatabase(location, error);
        if (!fresh->database) {
            state.SkipWithError(error.c_str());
            return nullptr;
        }
        auto small = seedCentre(*fresh->database, 100);
        auto large = seedCentre(*fresh->database, 10000);
        if (!small || !large) {
            state.SkipWithError("the benchmark centres cannot be written");
            return nullptr;
        }
        fresh->small = std::move(*small);
        fresh->large = std::move(*large);
        fresh->operations = std::make_unique<ServerOperations>(*fresh->database);
        slot = std::move(fresh);
    }
    return slot.get();
}

std::string sqliteLocation() { return benchFolder + "/bench.sqlite3"; }

// The routes of the server, keeping list answers in `answers` when given.
std::unique_ptr<BenchServer> routesServer(Seeded& data, AnswerCache* answers = nullptr) {
    return std::make_unique<BenchServer>([&data, answers](Router& router) {
        addApiRoutes(router, *data.operations, {false, nullptr, answers});
    });
}

// The cache centro-server has by default (--answer-cache-mb 64).
constexpr std::size_t defaultAnswerCache = std::size_t{64} << 20;

// nginx serving files of the given names and bytes from one folder, each name.gz beside it
// for gzip_static; started once per run.
NginxProcess* nginxServing(benchmark::State& state,
                           const std::vector<std::pair<std::string, std::string>>& files) {
    static std::unique_ptr<NginxProcess> nginx;
    const std::string prefix = benchFolder + "/nginx";
    std::filesystem::create_directories(prefix + "/www");
    for (const auto& [name, bytes] : files) {
        std::ofstream(prefix + "/www/" + name, std::ios::binary) << bytes;
    }
    if (nginx) return nginx.get();
    std::string error;
    nginx = NginxProcess::start(prefix,
                                "    server {\n"
                                "        listen 127.0.0.1:@PORT@;\n"
                                "        keepalive_requests 1000000;\n"
                                "        sendfile on;\n"
                                "        gzip_static on;\n"
                                "        gzip_vary on;\n"
                                "        default_type application/json;\n"
                                "        root @PREFIX@/www;\n"
                                "    }\n",
                                "auto", error);
    if (!nginx) state.SkipWithError(error.c_str());
    return nginx.get();
}

Measured onNginx(NginxProcess& nginx, const std::string& request, int status = 200) {
    const double before = nginx.cpuSeconds();
    Measured peer{runLoad(
        nginx.port(), connections, loadTime(), [&](std::uint64_t) { return request; }, status)};
    peer.serverCpuSeconds = nginx.cpuSeconds() - before;
    return peer;
}

const std::string gzipAsked = "Accept-Encoding: gzip\r\n";

// The kept list against nginx serving its bytes, plain or compressed.
void keptListAgainstNginx(benchmark::State& state, bool large, bool gzip) {
    Seeded* data = seeded(state, sqliteLocation());
    if (!data) return;
    const Centre& centre = large ? data->large : data->small;
    AnswerCache answers(defaultAnswerCache);
    const auto server = routesServer(*data, &answers);
    const std::string path = "/api/abonados/centro/" + std::to_string(centre.centre);
    const std::string asked = gzip ? gzipAsked : "";
    const std::string list = getRequest(path, centre.headers() + asked);
    const std::string body = fetchBody(server->port(), list);
    const std::string name = "list" + std::to_string(centre.clients.size());
    std::vector<std::pair<std::string, std::string>> files = {
        {name, fetchBody(server->port(), getRequest(path, centre.headers()))}};
    if (gzip) files.emplace_back(name + ".gz", body);
    NginxProcess* nginx = nginxServing(state, files);
    if (!nginx) return;
    const std::string peerRequest = getRequest("/" + name, asked);
    for (auto _ : state) {
        const Measured peer = onNginx(*nginx, peerRequest);
        const Measured ours = inProcess(server->port(), [&](std::uint64_t) { return list; });
        report(state, ours, peer, ours.rate() / peer.rate());
        state.counters["body_bytes"] = static_cast<double>(body.size());
        state.counters["kept_bytes"] = static_cast<double>(answers.bytesHeld());
    }
}

// The list of 10,000 when each request follows a write: the generator advances the centre's
// data version on its own connection before each request, as a write does in its transaction.
void listAfterWriteAgainstNginx(benchmark::State& state, bool gzip) {
    Seeded* data = seeded(state, sqliteLocation());
    if (!data) return;
    const Centre& centre = data->large;
    AnswerCache answers(defaultAnswerCache);
    const auto server = routesServer(*data, &answers);
    const std::string path = "/api/abonados/centro/" + std::to_string(centre.centre);
    const std::string asked = gzip ? gzipAsked : "";
    const std::string list = getRequest(path, centre.headers() + asked);
    const std::string body = fetchBody(server->port(), list);
    std::vector<std::pair<std::string, std::string>> files = {
        {"list10000", fetchBody(server->port(), getRequest(path, centre.headers()))}};
    if (gzip) files.emplace_back("list10000.gz", body);
    NginxProcess* nginx = nginxServing(state, files);
    if (!nginx) return;
    sqlite3* handle = nullptr;
    sqlite3_open(sqliteLocation().c_str(), &handle);
    sqlite3_busy_timeout(handle, 10000);
    sqlite3_stmt* advance = nullptr;
    sqlite3_prepare_v2(handle,
                       "UPDATE centres SET data_version = data_version + 1 WHERE manager_id = ?1",
                       -1, &advance, nullptr);
    sqlite3_bind_int64(advance, 1, centre.manager);
    std::mutex writing;
    std::uint64_t writeFailures = 0;
    const std::string peerRequest = getRequest("/list10000", asked);
    for (auto _ : state) {
        const Measured peer = onNginx(*nginx, peerRequest);
        const Measured ours = inProcess(server->port(), [&](std::uint64_t) {
            {
                const std::lock_guard lock(writing);
                if (sqlite3_step(advance) != SQLITE_DONE) ++writeFailures;
                sqlite3_reset(advance);
            }
            return list;
        });
        report(state, ours, peer, ours.rate() / peer.rate());
        state.counters["body_bytes"] = static_cast<double>(body.size());
        state.counters["write_failures"] = static_cast<double>(writeFailures);
    }
    sqlite3_finalize(advance);
    sqlite3_close(handle);
}

// A revalidation of the kept list of 10,000 (304) against nginx's of the same file.
void revalidationAgainstNginx(benchmark::State& state) {
    Seeded* data = seeded(state, sqliteLocation());
    if (!data) return;
    const Centre& centre = data->large;
    AnswerCache answers(defaultAnswerCache);
    const auto server = routesServer(*data, &answers);
    const std::string path = "/api/abonados/centro/" + std::to_string(centre.centre);
    const std::string plain = getRequest(path, centre.headers());
    const std::string body = fetchBody(server->port(), plain);
    const std::string tag = fetchHeader(server->port(), plain, "ETag");
    NginxProcess* nginx = nginxServing(state, {{"list10000", body}});
    if (!nginx) return;
    const std::string peerTag = fetchHeader(nginx->port(), getRequest("/list10000"), "ETag");
    if (tag.empty() || peerTag.empty()) {
        state.SkipWithError("an answer without ETag");
        return;
    }
    const std::string ours = getRequest(path, centre.headers() + "If-None-Match: " + tag + "\r\n");
    const std::string theirs = getRequest("/list10000", "If-None-Match: " + peerTag + "\r\n");
    for (auto _ : state) {
        const Measured peer = onNginx(*nginx, theirs, 304);
        const Measured measured = inProcess(
            server->port(), [&](std::uint64_t) { return ours; }, 304);
        report(state, measured, peer, measured.rate() / peer.rate());
    }
}

// The kept list of 10,000 on PostgreSQL against the same on SQLite.
void keptListPostgresAgainstSqlite(benchmark::State& state) {
    Seeded* postgres = seeded(state, postgresLocation());
    if (!postgres) return;
    Seeded* sqlite = seeded(state, sqliteLocation());
    if (!sqlite) return;
    AnswerCache sqliteAnswers(defaultAnswerCache);
    AnswerCache postgresAnswers(defaultAnswerCache);
    const auto onSqlite = routesServer(*sqlite, &sqliteAnswers);
    const auto onPostgres = routesServer(*postgres, &postgresAnswers);
    const std::string sqliteList = sqlite->large.listRequest();
    const std::string postgresList = postgres->large.listRequest();
    for (auto _ : state) {
        const Measured peer =
            inProcess(onSqlite->port(), [&](std::uint64_t) { return sqliteList; });
        const Measured ours =
            inProcess(onPostgres->port(), [&](std::uint64_t) { return postgresList; });
        report(state, ours, peer, ours.rate() / peer.rate());
    }
}

void fixedAnswerAgainstNginx(benchmark::State& state) {
    Seeded* data = seeded(state, sqliteLocation());
    if (!data) return;
    std::string body;
    {
        const auto server = routesServer(*data);
        body = fetchBody(server->port(), data->small.listRequest());
    }
    const std::string prefix = benchFolder + "/nginx";
    std::filesystem::create_directories(prefix + "/www");
    std::ofstream(prefix + "/www/fixed") << body;
    std::string error;
    const auto nginx = NginxProcess::start(prefix,
                                           "    server {\n"
                                           "        listen 127.0.0.1:@PORT@;\n"
                                           "        keepalive_requests 1000000;\n"
                                           "        sendfile on;\n"
                                           "        default_type application/json;\n"
                                           "        root @PREFIX@/www;\n"
                                           "    }\n",
                                           "auto", error);
    if (!nginx) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::string request = getRequest("/fixed");
    for (auto _ : state) {
        const double nginxBefore = nginx->cpuSeconds();
        Measured peer{runLoad(nginx->port(), connections, loadTime(),
                              [&](std::uint64_t) { return request; })};
        peer.serverCpuSeconds = nginx->cpuSeconds() - nginxBefore;
        const auto server = fixedAnswerServer(body);
        const Measured ours = inProcess(server->port(), [&](std::uint64_t) { return request; });
        report(state, ours, peer, ours.rate() / peer.rate());
        state.counters["body_bytes"] = static_cast<double>(body.size());
    }
}

// location: a file path or a PostgreSQL URI; empty skips.
void listAgainstFixedAnswer(benchmark::State& state, const std::string& location, bool large) {
    Seeded* data = seeded(state, location);
    if (!data) return;
    const Centre& centre = large ? data->large : data->small;
    std::string list = centre.listRequest();
    const auto server = routesServer(*data);
    const std::string body = fetchBody(server->port(), list);
    std::string fixed = getRequest("/fixed");
    for (auto _ : state) {
        Measured peer;
        {
            const auto fixedServer = fixedAnswerServer(body);
            peer = inProcess(fixedServer->port(), [&](std::uint64_t) { return fixed; });
        }
        const Measured ours = inProcess(server->port(), [&](std::uint64_t) { return list; });
        report(state, ours, peer, ours.rate() / peer.rate());
        state.counters["body_bytes"] = static_cast<double>(body.size());
    }
}

// count connections to port that send nothing; closed when the result is destroyed.
struct IdleConnections {
    IdleConnections(int port, int count) {
        for (int index = 0; index < count; ++index) {
            const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(static_cast<std::uint16_t>(port));
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) ==
                0) {
                sockets.push_back(socket);
            } else {
                ::close(socket);
            }
        }
    }
    ~IdleConnections() {
        for (const int socket : sockets) {
            ::close(socket);
        }
    }
    std::vector<int> sockets;
};

void listBesideIdleConnections(benchmark::State& state) {
    Seeded* data = seeded(state, sqliteLocation());
    if (!data) return;
    std::string list = data->small.listRequest();
    for (auto _ : state) {
        Measured alone;
        Measured crowded;
        {
            const auto server = routesServer(*data);
            alone = inProcess(server->port(), [&](std::uint64_t) { return list; });
        }
        {
            const auto server = routesServer(*data);
            const IdleConnections idle(server->port(), idleConnections);
            crowded = inProcess(server->port(), [&](std::uint64_t) { return list; });
            state.counters["idle_open"] = static_cast<double>(idle.sockets.size());
            // Still open on the server's side at the end of the load.
            state.counters["server_open"] = static_cast<double>(server->openConnections());
        }
        report(state, crowded, alone, crowded.load.p99Milliseconds / alone.load.p99Milliseconds);
    }
}

// One-row write transactions in a loop on one connection with the server's pragmas: what the
// disk's sync allows.
Measured bareCommits(const std::string& path) {
    sqlite3* handle = nullptr;
    sqlite3_open(path.c_str(), &handle);
    for (const char* pragma : SqliteDatabase::pragmas) {
        sqlite3_exec(handle, pragma, nullptr, nullptr, nullptr);
    }
    sqlite3_exec(handle,
                 "CREATE TABLE IF NOT EXISTS rows (id INTEGER PRIMARY KEY, a INTEGER NOT NULL,"
                 " b INTEGER NOT NULL, UNIQUE (a, b))",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(handle, "INSERT INTO rows (a, b) VALUES (?1, ?2)", -1, &insert, nullptr);
    using Clock = std::chrono::steady_clock;
    const double cpuBefore = side_by_side::processCpuSeconds();
    const auto start = Clock::now();
    const auto end = start + loadTime();
    Measured measured;
    std::vector<double> latencies;
    for (std::int64_t row = 0; Clock::now() < end; ++row) {
        const auto began = Clock::now();
        sqlite3_exec(handle, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_bind_int64(insert, 1, row);
        sqlite3_bind_int64(insert, 2, row % 7);
        const bool inserted = sqlite3_step(insert) == SQLITE_DONE;
        sqlite3_reset(insert);
        const bool committed = sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr) == 0;
        if (!inserted || !committed) {
            ++measured.load.failures;
        }
        ++measured.load.requests;
        latencies.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - began).count());
    }
    measured.load.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    measured.serverCpuSeconds = side_by_side::processCpuSeconds() - cpuBefore;
    std::sort(latencies.begin(), latencies.end());
    if (!latencies.empty()) {
        measured.load.p50Milliseconds = latencies[latencies.size() / 2];
        measured.load.p99Milliseconds = latencies[latencies.size() * 99 / 100];
    }
    sqlite3_finalize(insert);
    sqlite3_close(handle);
    return measured;
}

// Each request a payment not made before: client, then month, then year.
LoadRequest paymentRequests(const Centre& centre) {
    return [&centre](std::uint64_t n) {
        const std::size_t count = centre.clients.size();
        const std::int64_t target = centre.clients[n % count];
        const std::uint64_t month = n / count;
        const std::string body = Forms::payment(target, static_cast<std::int64_t>(month % 12 + 1),
                                                static_cast<std::int64_t>(1000 + month / 12))
                                     .dump(2);
        return bodyRequest("POST", "/api/pagos/crear", centre.headers(), body);
    };
}

void paymentsAgainstBareCommits(benchmark::State& state) {
    Seeded* data = seeded(state, benchFolder + "/payments.sqlite3");
    if (!data) return;
    const auto server = routesServer(*data);
    for (auto _ : state) {
        const Measured bare = bareCommits(benchFolder + "/bare.sqlite3");
        const Measured ours = inProcess(server->port(), paymentRequests(data->small));
        report(state, ours, bare, ours.rate() / bare.rate());
    }
}

void paymentsOnPostgres(benchmark::State& state) {
    Seeded* data = seeded(state, postgresLocation());
    if (!data) return;
    const auto server = routesServer(*data);
    for (auto _ : state) {
        const Measured ours = inProcess(server->port(), paymentRequests(data->large));
        report(state, ours, Measured{}, 0);
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchFolder = (std::filesystem::temp_directory_path() /
                   ("centro-server-bench-" + std::to_string(getpid())))
                      .string();
    std::filesystem::create_directories(benchFolder);

    const auto add = [](const char* name, auto function) {
        benchmark::RegisterBenchmark(name, function)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    };
    add("FixedAnswer/vs_nginx_file", fixedAnswerAgainstNginx);
    add("ClientList/100/sqlite/vs_fixed_answer",
        [](benchmark::State& state) { listAgainstFixedAnswer(state, sqliteLocation(), false); });
    add("ClientList/10000/sqlite/vs_fixed_answer",
        [](benchmark::State& state) { listAgainstFixedAnswer(state, sqliteLocation(), true); });
    add("ClientList/100/postgresql/vs_fixed_answer",
        [](benchmark::State& state) { listAgainstFixedAnswer(state, postgresLocation(), false); });
    add("ClientList/10000/postgresql/vs_fixed_answer",
        [](benchmark::State& state) { listAgainstFixedAnswer(state, postgresLocation(), true); });
    add("ClientList/100/sqlite/1000_idle_vs_none", listBesideIdleConnections);
    add("KeptList/10000/sqlite/plain/vs_nginx_file",
        [](benchmark::State& state) { keptListAgainstNginx(state, true, false); });
    add("KeptList/10000/sqlite/gzip/vs_nginx_gzip_static",
        [](benchmark::State& state) { keptListAgainstNginx(state, true, true); });
    add("KeptList/100/sqlite/plain/vs_nginx_file",
        [](benchmark::State& state) { keptListAgainstNginx(state, false, false); });
    add("ListAfterWrite/10000/sqlite/plain/vs_nginx_file",
        [](benchmark::State& state) { listAfterWriteAgainstNginx(state, false); });
    add("ListAfterWrite/10000/sqlite/gzip/vs_nginx_gzip_static",
        [](benchmark::State& state) { listAfterWriteAgainstNginx(state, true); });
    add("Revalidation/10000/sqlite/304/vs_nginx_304", revalidationAgainstNginx);
    add("KeptList/10000/postgresql/vs_sqlite", keptListPostgresAgainstSqlite);
    add("PaymentRegistration/sqlite/vs_bare_commits", paymentsAgainstBareCommits);
    add("PaymentRegistration/postgresql", paymentsOnPostgres);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(benchFolder);
    return 0;
}
