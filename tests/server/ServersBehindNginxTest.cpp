// SPDX-License-Identifier: Apache-2.0
// Two centro-server processes on one PostgreSQL database behind nginx, run with the shipped
// configuration (deploy/nginx/centro.conf) on loopback: conflicting writes spread over both
// servers are decided by the database, and what one server writes the other reads.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <latch>
#include <mutex>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "tests/server/support/ApiClient.h"
#include "tests/server/support/NginxProcess.h"
#include "tests/server/support/ServerProcess.h"
#include "tests/server/support/TestDatabase.h"
#include "tests/support/WireSamples.h"

namespace {

// Sets the thread count, the latch count and the number of clients created. It is also printed as
// the seconds of a timestamp, so it has to stay at 60 or below.
constexpr int writers = 20;

// A file that can't be opened gives an empty string rather than an error; testConfiguration then
// reports its first replacement as not found.
std::string fileText(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The shipped configuration with the example servers, ports and certificate replaced by the
// test's own; empty, with what was not found in failure, when the file no longer has the lines
// this replaces.
std::string testConfiguration(int firstServer, int secondServer, std::string& failure) {
    std::string text = fileText(CENTRO_SOURCE_DIR "/deploy/nginx/centro.conf");
    // The IPv6 listeners are replaced by nothing, which removes them. @PREFIX@ and @PORT@ are not
    // filled in here: they are still in the text when it is handed to NginxProcess::start.
    const std::vector<std::pair<std::string, std::string>> replacements = {
        {"10.0.0.11:8080", "127.0.0.1:" + std::to_string(firstServer)},
        {"10.0.0.12:8080", "127.0.0.1:" + std::to_string(secondServer)},
        {"listen 80;", "listen unix:@PREFIX@/http.sock;"},
        {"listen [::]:80;", ""},
        {"listen 443 ssl;", "listen 127.0.0.1:@PORT@ ssl;"},
        {"listen [::]:443 ssl;", ""},
        {"/etc/ssl/certs/centro.example.org.pem", "@PREFIX@/cert.pem"},
        {"/etc/ssl/private/centro.example.org.key", "@PREFIX@/key.pem"},
    };
    for (const auto& [from, to] : replacements) {
        std::size_t at = text.find(from);
        if (at == std::string::npos) {
            failure = "deploy/nginx/centro.conf has no \"" + from + "\"";
            return {};
        }
        // Replaces every occurrence, resuming after the inserted text so that a replacement is
        // never searched again. When the replacement is empty the search resumes at the same
        // index, because the following text has moved up to it.
        for (; at != std::string::npos; at = text.find(from, at + to.size())) {
            text.replace(at, from.size(), to);
        }
    }
    return text;
}

// Gives each test its own database, two servers on it and an nginx in front. The order in SetUp
// matters: the servers need the database's location, and the nginx configuration needs the ports
// of servers already running.
class ServersBehindNginxTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip or a failed ASSERT here returns from SetUp and the test body does not run, but
        // TearDown still does, so it must cope with members that were never set.
        if (!TestDatabase::available(Engine::postgresql)) {
            GTEST_SKIP() << TestDatabase::postgresMissing;
        }
        std::string failure;
        database = TestDatabase::make(Engine::postgresql, failure);
        ASSERT_TRUE(database) << failure;
        for (auto& server : servers) {
            server = ServerProcess::start(
                {"--database", database->location(), "--trusted-proxy", "127.0.0.1"}, {}, failure);
            ASSERT_TRUE(server) << failure;
        }
        const std::string prefix = database->folder() + "/nginx";
        std::filesystem::create_directories(prefix);
        certificate = prefix + "/cert.pem";
        // Makes a self-signed certificate valid for one day. The address is given as a
        // subjectAltName because TLS clients match an IP host against that entry. The two file
        // names must stay the ones testConfiguration writes into the configuration. Output is
        // discarded, so a failure shows only the command.
        const std::string command =
            "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 "
            "-subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout '" +
            prefix + "/key.pem' -out '" + certificate + "' >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        const std::string configuration =
            testConfiguration(servers[0]->port(), servers[1]->port(), failure);
        ASSERT_FALSE(configuration.empty()) << failure;
        nginx = NginxProcess::start(prefix, configuration, "2", failure);
        ASSERT_TRUE(nginx) << failure;
    }

    void TearDown() override {
        // nginx goes first, so nothing is forwarded to a server that is stopping. EXPECT rather
        // than ASSERT lets the second server be stopped even when the first exits with another
        // code.
        nginx.reset();
        for (auto& server : servers) {
            if (server) {
                EXPECT_EQ(server->stop(), 0);
            }
        }
    }

    // Through nginx, with the sessions every client of the test shares.
    ApiClient throughNginx() const { return ApiClient(nginx->port(), certificate, tokens); }

    // Waits until the server has logged a request that starts with line.
    bool served(ServerProcess& server, const std::string& line) {
        // Waits instead of looking once, since the log line may arrive after the client already
        // has its answer. Callers end the line with a space so that a longer path does not match.
        return server.waitForErrorLine(
            [&](const std::string& logged) { return logged.starts_with(line); });
    }

    // Runs request(writer, client) from `writers` threads at once, each on its own
    // connection through nginx, and gives the statuses.
    template <class Request>
    std::vector<int> atOnce(Request request) {
        std::mutex mutex;
        std::vector<int> statuses;
        // Holds every thread until all have built their client, so the requests start together.
        // The count must equal the number of threads, or arrive_and_wait would never return.
        std::latch start(writers);
        std::vector<std::thread> threads;
        for (int writer = 0; writer < writers; ++writer) {
            // The writer number is copied because the loop goes on changing it; the rest can be
            // captured by reference because the threads are joined before those locals go away.
            threads.emplace_back([&, writer] {
                ApiClient client = throughNginx();
                start.arrive_and_wait();
                const ApiAnswer answer = request(writer, client);
                // Locked only after the request has returned, so the requests themselves still
                // overlap. The statuses are therefore in order of completion, not of writer, and
                // are only good for counting.
                const std::lock_guard lock(mutex);
                statuses.push_back(answer.status);
            });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
        return statuses;
    }

    // Declared first so that it is destroyed last, after nginx and the servers that use it.
    std::unique_ptr<TestDatabase> database;
    std::array<std::unique_ptr<ServerProcess>, 2> servers;
    std::unique_ptr<NginxProcess> nginx;
    std::string certificate;
    std::shared_ptr<SessionTokens> tokens = std::make_shared<SessionTokens>();
};

TEST_F(ServersBehindNginxTest, TheDatabaseDecidesConflictsBetweenServers) {
    ApiClient api = throughNginx();
    const ApiAnswer user = api.post("/api/usuarios/crear", Forms::user(), std::nullopt);
    ASSERT_EQ(user.status, 200) << user.text << nginx->log();
    const auto manager = user.json().at("idUsuario").get<std::int64_t>();
    ASSERT_EQ(api.post("/api/credenciales/crear",
                       Forms::credentials("dos-servidores@correo.example", "clave-de-dos"), manager)
                  .status,
              200);
    const ApiAnswer centerAnswer = api.post("/api/centros/crear", Forms::center(manager), manager);
    ASSERT_EQ(centerAnswer.status, 200) << centerAnswer.text;
    const auto center = centerAnswer.json().at("idCentro").get<std::int64_t>();
    const ApiAnswer itemAnswer =
        api.post("/api/equipamiento/crear", Forms::equipment(center, "Pista"), manager);
    ASSERT_EQ(itemAnswer.status, 200) << itemAnswer.text;
    const auto item = itemAnswer.json().at("idEquipamiento").get<std::int64_t>();
    std::vector<std::int64_t> clients;
    for (int writer = 0; writer < writers; ++writer) {
        const ApiAnswer client =
            api.post("/api/abonados/crear",
                     Forms::client(center, "Jugador", std::to_string(writer)), manager);
        ASSERT_EQ(client.status, 200) << client.text;
        clients.push_back(client.json().at("idAbonado").get<std::int64_t>());
    }

    // Each asks for 10:00 to 11:00 shifted by its own seconds: every span overlaps the others.
    const std::vector<int> reservations = atOnce([&](int writer, ApiClient& client) {
        // Writer 0 asks for 10:00:00 to 11:00:00 and writer 19 for 10:00:19 to 11:00:19. No two
        // spans are equal, so a check for identical times would not be enough to refuse them.
        char from[32];
        char until[32];
        std::snprintf(from, sizeof from, "2024-09-01T10:00:%02d", writer);
        std::snprintf(until, sizeof until, "2024-09-01T11:00:%02d", writer);
        return client.post(
            "/api/equipamiento/reservar",
            Forms::reservation(item, clients[static_cast<std::size_t>(writer)], from, until),
            manager);
    });
    // One 200 and nineteen 409 add up to all 20 requests, which leaves no room for any other
    // status.
    EXPECT_EQ(std::count(reservations.begin(), reservations.end(), 200), 1);
    EXPECT_EQ(std::count(reservations.begin(), reservations.end(), 409), writers - 1);

    // Unlike the reservations, these requests are all identical: the same client and the same
    // period.
    const std::vector<int> payments = atOnce([&](int, ApiClient& client) {
        return client.post("/api/pagos/crear", Forms::payment(clients.front(), 3, 2024), manager);
    });
    EXPECT_EQ(std::count(payments.begin(), payments.end(), 200), 1);
    EXPECT_EQ(std::count(payments.begin(), payments.end(), 409), writers - 1);

    // Both servers took part in each.
    for (auto& server : servers) {
        // Without this the counts above would also hold if nginx had sent everything to a single
        // server.
        EXPECT_TRUE(served(*server, "POST /api/equipamiento/reservar ")) << server->standardError();
        EXPECT_TRUE(served(*server, "POST /api/pagos/crear ")) << server->standardError();
    }
    // Reads back what was stored, to show that the refused requests left no rows behind.
    const nlohmann::json items =
        api.get("/api/equipamiento/centro/" + std::to_string(center), manager).json();
    EXPECT_EQ(items.at(0).at("reservas").size(), 1u) << items;
    const nlohmann::json paid =
        api.get("/api/pagos/abonados/" + std::to_string(center) + "/3/2024", manager).json();
    EXPECT_EQ(paid.size(), 1u) << paid;

    // A client written through one server is read, as written, through the other.
    ApiClient first(servers[0]->port(), tokens);
    // These two clients bypass nginx and go straight to each port, so it is certain which server
    // writes and which reads. They share the session tokens too.
    ApiClient second(servers[1]->port(), tokens);
    const ApiAnswer created =
        first.post("/api/abonados/crear", Forms::client(center, "Visto", "Desde El Otro"), manager);
    ASSERT_EQ(created.status, 200) << created.text;
    const auto id = created.json().at("idAbonado").get<std::int64_t>();
    const ApiAnswer read = second.get("/api/abonados/" + std::to_string(id), manager);
    ASSERT_EQ(read.status, 200) << read.text;
    EXPECT_EQ(read.json().at("nombre"), "Visto");
    EXPECT_EQ(read.json().at("apellidos"), "Desde El Otro");
}

TEST_F(ServersBehindNginxTest, NginxHoldsTheBodyLimitBeforeAnyServer) {
    ApiClient api = throughNginx();
    nlohmann::json user = Forms::user();
    // The name alone is 2,097,152 bytes, before the rest of the JSON is added.
    user["nombre"] = std::string(2 * 1024 * 1024, 'a');
    const ApiAnswer refused = api.post("/api/usuarios/crear", user, std::nullopt);
    EXPECT_EQ(refused.status, 413);
    EXPECT_TRUE(refused.json().at("error").is_string()) << refused.text;  // not nginx's HTML
    for (auto& server : servers) {
        // The path must be missing from both logs, which shows that the 413 did not come from a
        // server.
        EXPECT_EQ(server->standardError().find("/api/usuarios/crear"), std::string::npos)
            << server->standardError();
    }
}

TEST_F(ServersBehindNginxTest, NginxLimitsCallsWithoutASessionPerAddressInJson) {
    ApiClient api = throughNginx();
    // 20 a minute and 10 more at once: within 40 sign-ins sent at once, nginx or a server, which
    // counts the address nginx forwards, answers 429 with a wait.
    std::vector<int> statuses;
    std::string refusal;
    for (int attempt = 0; attempt < 40; ++attempt) {
        // Each attempt uses a different account, so a limit counted per account would not be
        // reached; only one shared by the address can be.
        const ApiAnswer answer = api.post(
            "/api/credenciales/login",
            Forms::credentials("nadie" + std::to_string(attempt) + "@correo.example", "clave-mala"),
            std::nullopt);
        statuses.push_back(answer.status);
        if (answer.status == 429) refusal = answer.text;
    }
    // The first answer shows that a sign-in gets through to the credential check, and the last
    // that the limit was reached along the way.
    EXPECT_EQ(statuses.front(), 401);
    EXPECT_EQ(statuses.back(), 429);
    // Parsing without exceptions turns HTML or an empty refusal into a discarded value, for which
    // contains is false, so the test fails showing the text instead of throwing.
    EXPECT_TRUE(nlohmann::json::parse(refusal, nullptr, false).contains("error")) << refusal;
}

}  // namespace
