// SPDX-License-Identifier: Apache-2.0
// Requests made to wear the server out, sent byte for byte to the real process: oversized
// headers and bodies whatever their framing, requests that stop halfway, connections that
// trickle or idle, a burst of sign-ins. Each is refused with its status and a JSON error and
// nothing of it is stored, and everyone else is still answered at once. The server runs with
// shorter deadlines for headers and bodies (--test-timeouts) so a 408 takes one second here
// rather than ten or thirty.

#include <sys/resource.h>
#include <algorithm>
#include <fstream>
#include <latch>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "tests/server/support/RawConnection.h"
#include "tests/server/support/ServerFixture.h"
#include "tests/server/support/Snapshot.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto headerTime = 1000ms;
constexpr auto bodyTime = 1000ms;

// The --test-timeouts value of the deadlines above; an idle connection keeps its 30 s.
std::string shortDeadlines() {
    return std::to_string(headerTime.count()) + "," + std::to_string(bodyTime.count()) + ",30000";
}

std::string headerOf(const std::string& requestLine, const std::string& lines) {
    return requestLine + "\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n" + lines;
}

// The body in chunks of 64 KiB.
std::string chunked(const std::string& body) {
    std::string framed;
    for (std::size_t at = 0; at < body.size(); at += 65536) {
        const std::string piece = body.substr(at, 65536);
        char size[16];
        std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
        framed += size + piece + "\r\n";
    }
    return framed + "0\r\n\r\n";
}

// The peak resident memory of a process, from /proc, in bytes.
long long peakResidentBytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmHWM:")) {
            return std::stoll(line.substr(6)) * 1024;
        }
    }
    return -1;
}

// Lets this process hold the connections a case opens; false when its hard limit is too low.
bool allowDescriptors(rlim_t count) {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    if (limit.rlim_cur < count && limit.rlim_max >= count) {
        limit.rlim_cur = std::min(limit.rlim_max, count * 2);
        setrlimit(RLIMIT_NOFILE, &limit);
    }
    return limit.rlim_cur >= count;
}

class AbuseTest : public ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        // The cases here open their connections from one address, past the limit per peer.
        startServer({"--test-timeouts", shortDeadlines(), "--max-connections-per-peer", "1000000"});
        manager = createManager("abuso@correo.example");
    }

    // The client list, answered 200 within a second on a connection of its own.
    void expectNormalAnswer(const std::string& when) {
        RawConnection connection(server->port());
        const auto sent = Clock::now();
        ASSERT_TRUE(connection.send(
            headerOf("GET /api/abonados/centro/" + std::to_string(manager.centre) + " HTTP/1.1",
                     userHeaders() + "\r\n")));
        const RawConnection::Answer answer = connection.read(5s);
        EXPECT_EQ(answer.status, 200) << when << ": " << answer.header << answer.body;
        EXPECT_LT(Clock::now() - sent, 1s) << when;
    }

    // The manager's idUsuario and session header lines.
    std::string userHeaders() const {
        return "idUsuario: " + std::to_string(manager.user) + "\r\nAuthorization: Bearer " +
               api->token(manager.user).value_or("") + "\r\n";
    }

    Manager manager;
};

struct AbuseCase {
    std::string name;
    std::string bytes;  // sent at once; nothing more follows
    int status;
};

TEST_P(AbuseTest, EveryLimitIsRefusedWithItsStatusAndNothingIsStored) {
    const std::string user = userHeaders();
    const nlohmann::json validClient = Forms::client(manager.centre, "Abuso", "Cliente");
    nlohmann::json hugeClient = validClient;
    hugeClient["nombre"] = std::string(2 * 1024 * 1024, 'n');
    const std::string create = "POST /api/abonados/crear HTTP/1.1";
    std::string manyLines;
    for (int line = 0; line < 10000; ++line) {
        manyLines += "X-Relleno-" + std::to_string(line) + ": x\r\n";
    }
    std::string tooManyLines;
    for (int line = 0; line < 101; ++line) {
        tooManyLines += "X-Relleno-" + std::to_string(line) + ": x\r\n";
    }
    const std::string body = validClient.dump();

    const std::vector<AbuseCase> cases = {
        {"a chunked body of 2 MiB",
         headerOf(create, user + "Transfer-Encoding: chunked\r\n\r\n") + chunked(hugeClient.dump()),
         413},
        {"one chunk announced over 1 MiB",
         headerOf(create, user + "Transfer-Encoding: chunked\r\n\r\n") + "200000\r\n" +
             std::string(1000, 'x'),
         413},
        {"a Content-Length over 1 MiB",
         headerOf(create, user + "Content-Length: 1048577\r\n\r\n") + std::string(1000, 'x'), 413},
        {"10,000 header lines", headerOf(create, user + manyLines + "\r\n"), 431},
        {"101 header lines within 16 KiB", headerOf(create, user + tooManyLines + "\r\n"), 431},
        {"a header that stops halfway", headerOf(create, user).substr(0, 40), 408},
        {"a body that stops halfway",
         headerOf(create, user + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n") +
             body.substr(0, body.size() / 2),
         408},
        {"a chunked body that stops halfway",
         headerOf(create, user + "Transfer-Encoding: chunked\r\n\r\n") +
             chunked(body).substr(0, body.size() / 2),
         408},
    };
    const auto rowsBefore = rowCounts(database->location());
    // All at once: the deadlines run side by side.
    std::vector<std::unique_ptr<RawConnection>> connections;
    for (const AbuseCase& abuse : cases) {
        connections.push_back(std::make_unique<RawConnection>(server->port()));
        // The server may refuse and close before all is sent: then the refusal is read.
        connections.back()->send(abuse.bytes);
    }
    for (std::size_t index = 0; index < cases.size(); ++index) {
        const RawConnection::Answer answer = connections[index]->read(10s);
        EXPECT_EQ(answer.status, cases[index].status) << cases[index].name << "\n" << answer.header;
        const nlohmann::json error = nlohmann::json::parse(answer.body, nullptr, false);
        EXPECT_TRUE(error.is_object() && error.contains("error") && error["error"].is_string())
            << cases[index].name << ": " << answer.body;
        EXPECT_TRUE(answer.closing) << cases[index].name;
        EXPECT_TRUE(connections[index]->closedWithin(5s)) << cases[index].name;
    }
    EXPECT_EQ(rowCounts(database->location()), rowsBefore);
    expectNormalAnswer("after the refusals");
    // The same client in a body the server reads: stored, so the refusals above came from the
    // framing alone.
    EXPECT_EQ(api->post("/api/abonados/crear", validClient, manager.user).status, 200);
}

TEST_P(AbuseTest, TricklingAndIdleConnectionsDelayNobody) {
    constexpr int idle = 1000;
    constexpr int trickling = 64;
    if (!allowDescriptors(idle + trickling + 64)) {
        GTEST_SKIP() << "the descriptor limit of this process is too low for the test";
    }
    // The header may take 2.5 s here: three bytes a second apart arrive within it.
    startServer({"--test-timeouts", "2500," + std::to_string(bodyTime.count()) + ",30000",
                 "--max-connections-per-peer", "1000000"});
    std::vector<std::unique_ptr<RawConnection>> idlers;
    for (int index = 0; index < idle; ++index) {
        idlers.push_back(std::make_unique<RawConnection>(server->port()));
        ASSERT_TRUE(idlers.back()->connected());
    }
    std::vector<std::unique_ptr<RawConnection>> tricklers;
    for (int index = 0; index < trickling; ++index) {
        tricklers.push_back(std::make_unique<RawConnection>(server->port()));
        ASSERT_TRUE(tricklers.back()->connected());
    }
    // One byte a second on each trickling connection, a normal request beside them each
    // second; then the header deadline passes for the tricklers.
    const std::string request = headerOf("GET /api/abonados/centro/1 HTTP/1.1", "\r\n");
    const auto started = Clock::now();
    for (std::size_t round = 0; round < 3; ++round) {
        for (auto& connection : tricklers) {
            connection->send(request.substr(round, 1));
        }
        expectNormalAnswer("round " + std::to_string(round));
        std::this_thread::sleep_until(started + (round + 1) * 1s);
    }
    // The header did not arrive in time: 408, then closed.
    for (auto& connection : tricklers) {
        const RawConnection::Answer answer = connection->read(5s);
        EXPECT_EQ(answer.status, 408) << answer.header;
        EXPECT_TRUE(connection->closedWithin(5s));
    }
    expectNormalAnswer("after the tricklers");
}

TEST_P(AbuseTest, BeyondTenThousandOpenConnectionsANewOneIsClosedAtOnce) {
    constexpr int limit = 10000;
    if (!allowDescriptors(limit + 64)) {
        GTEST_SKIP() << "the descriptor limit of this process is too low for the test";
    }
    std::vector<std::unique_ptr<RawConnection>> open;
    for (int index = 0; index < limit; ++index) {
        open.push_back(std::make_unique<RawConnection>(server->port()));
        ASSERT_TRUE(open.back()->connected()) << index;
    }
    // The kernel accepts it; the server closes it without a word.
    RawConnection beyond(server->port());
    ASSERT_TRUE(beyond.connected());
    EXPECT_TRUE(beyond.closedWithin(5s));
    // With a few of the others gone (and an answer on one that stayed, by which time the server
    // has seen them go), a new connection is served again.
    open.resize(open.size() - 8);
    EXPECT_TRUE(open.back()->send(
        headerOf("GET /api/abonados/centro/" + std::to_string(manager.centre) + " HTTP/1.1",
                 userHeaders() + "\r\n")));
    EXPECT_EQ(open.back()->read(5s).status, 200);
    expectNormalAnswer("below the limit again");
}

TEST_P(AbuseTest, ABurstOfWrongSignInsKeepsMemoryBounded) {
    // Two hashes at once and four waiting, whatever the cores of the machine: a burst of 64
    // sign-ins sent together overflows them by far, as each hash takes tens of milliseconds.
    constexpr int hashesAtOnce = 2;
    constexpr int attempts = 64;
    startServer(
        {"--test-timeouts", shortDeadlines(), "--password-hashes", std::to_string(hashesAtOnce)});
    // One account per attempt, made three at a time: each credential is a hash too, and three
    // fit in the slots and the queue.
    std::vector<std::string> emails;
    for (int index = 0; index < attempts; ++index) {
        emails.push_back("rafaga" + std::to_string(index) + "@correo.example");
    }
    for (int first = 0; first < attempts; first += 3) {
        std::vector<std::thread> makers;
        for (int index = first; index < std::min(first + 3, attempts); ++index) {
            makers.emplace_back([&, index] {
                ApiClient client(server->port());
                const ApiAnswer user = client.post("/api/usuarios/crear", Forms::user(), {});
                ASSERT_EQ(user.status, 200);
                const auto id = user.json().at("idUsuario").get<std::int64_t>();
                const auto credentials =
                    Forms::credentials(emails[static_cast<std::size_t>(index)], "clave-buena");
                EXPECT_EQ(client.post("/api/credenciales/crear", credentials, id).status, 200);
            });
        }
        for (std::thread& maker : makers) {
            maker.join();
        }
    }

    // By now up to two credentials were hashed at once; the burst may not take more.
    const long long peakBefore = peakResidentBytes(server->pid());

    std::mutex mutex;
    std::vector<int> statuses;
    int withoutRetryAfter = 0;
    std::latch start(attempts);
    std::vector<std::thread> threads;
    for (int index = 0; index < attempts; ++index) {
        threads.emplace_back([&, index] {
            RawConnection connection(server->port());
            const std::string body =
                Forms::credentials(emails[static_cast<std::size_t>(index)], "clave-mala").dump();
            const std::string bytes =
                headerOf("POST /api/credenciales/login HTTP/1.1",
                         "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n") +
                body;
            start.arrive_and_wait();
            connection.send(bytes);
            const RawConnection::Answer answer = connection.read(30s);
            const std::lock_guard lock(mutex);
            statuses.push_back(answer.status);
            if (answer.status == 503 && answer.header.find("Retry-After: ") == std::string::npos) {
                ++withoutRetryAfter;
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const int status : statuses) {
        EXPECT_TRUE(status == 401 || status == 503) << status;
    }
    // The first six to arrive found room (two running, four waiting) and were checked; the
    // rest were turned away rather than all run at once.
    EXPECT_GE(std::count(statuses.begin(), statuses.end(), 401), 3 * hashesAtOnce);
    EXPECT_GT(std::count(statuses.begin(), statuses.end(), 503), 0);
    EXPECT_EQ(withoutRetryAfter, 0);
    const long long peak = peakResidentBytes(server->pid());
    RecordProperty("peak_resident_mib", std::to_string(peak / (1024 * 1024)));
    RecordProperty("turned_away",
                   std::to_string(std::count(statuses.begin(), statuses.end(), 503)));
    EXPECT_GT(peak, 0);
    EXPECT_LT(peak, 1024LL * 1024 * 1024) << peak / (1024 * 1024) << " MiB";
    // Each hash takes 64 MiB: had the burst run more than two at once, the peak would have grown
    // by that much for each one more, beyond what two at once and the connections take.
    constexpr long long hashBytes = 64LL * 1024 * 1024;
    EXPECT_LT(peak - peakBefore, hashesAtOnce * hashBytes + hashBytes / 2)
        << peakBefore / (1024 * 1024) << " MiB before the burst, " << peak / (1024 * 1024)
        << " MiB after";
    expectNormalAnswer("after the burst");
}

TEST_P(AbuseTest, TenThousandSocketsFromOnePeerDelayNoOtherPeer) {
    constexpr int sockets = 10000;
    constexpr int perPeer = 256;
    constexpr int mostRequests = 5000;
    if (!allowDescriptors(sockets + 64)) {
        GTEST_SKIP() << "the descriptor limit of this process is too low for the test";
    }
    startServer({"--test-timeouts", shortDeadlines()});  // the limit per peer as shipped
    const std::string list =
        headerOf("GET /api/abonados/centro/" + std::to_string(manager.centre) + " HTTP/1.1",
                 userHeaders() + "\r\n");
    // One peer opens its sockets while another sends requests, each on a connection of its
    // own, until the sockets are open and then 100 more.
    std::vector<std::unique_ptr<RawConnection>> flood;
    std::atomic<bool> opened = false;
    std::thread flooder([&] {
        for (int index = 0; index < sockets; ++index) {
            flood.push_back(std::make_unique<RawConnection>(server->port(), "127.0.0.2"));
        }
        opened = true;
    });
    std::vector<Clock::duration> times;
    int after = 0;
    for (int index = 0; index < mostRequests && after < 100; ++index) {
        after += opened ? 1 : 0;
        const auto sent = Clock::now();
        RawConnection other(server->port(), "127.0.0.3");
        const RawConnection::Answer answer =
            other.send(list) ? other.read(5s) : RawConnection::Answer{};
        times.push_back(Clock::now() - sent);
        EXPECT_EQ(answer.status, 200) << answer.header << answer.body;
    }
    flooder.join();
    const auto connected =
        std::count_if(flood.begin(), flood.end(), [](const auto& c) { return c->connected(); });
    EXPECT_EQ(connected, sockets);
    // Beyond its 256, the peer's connections were closed at once; the first ones stay open.
    EXPECT_TRUE(flood.back()->closedWithin(5s));
    EXPECT_FALSE(flood[perPeer - 1]->closedWithin(50ms));
    std::sort(times.begin(), times.end());
    const auto p99 = times[times.size() * 99 / 100];
    RecordProperty("requests", static_cast<int>(times.size()));
    RecordProperty(
        "p99_microseconds",
        static_cast<int>(std::chrono::duration_cast<std::chrono::microseconds>(p99).count()));
    EXPECT_LT(p99, 1s) << std::chrono::duration<double>(p99).count() << " s at the 99th percentile"
                       << " of " << times.size() << " requests";
}

INSTANTIATE_TEST_SUITE_P(Sqlite, AbuseTest, ::testing::Values(Engine::sqlite), EngineName());

}  // namespace
