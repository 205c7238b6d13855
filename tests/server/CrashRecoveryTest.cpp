// SPDX-License-Identifier: Apache-2.0
// kill -9 in the middle of a write load, then a restart on the same database: every write that
// was answered 200 is there.

#include <condition_variable>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "server/storage/OpenDatabase.h"
#include "tests/server/support/ServerFixture.h"

namespace {

// Kills the server while eight threads are writing, starts it again and compares its lists with
// the answers the threads had received. Each thread notes a write only after its 200 has come, so
// the notes are the least that the database must hold. The main thread waits until enough are
// noted, kills the server, joins the threads and only then reads the notes. With SQLite the
// database file is also checked directly.
class CrashRecoveryTest : public ServerTest {};

// A client whose creation was answered with 200. paid turns true only when its payment has been
// answered with 200 as well.
struct Answered {
    std::int64_t client = 0;
    std::string apellidos;
    bool paid = false;
};

TEST_P(CrashRecoveryTest, EveryAnsweredWriteSurvivesAKill9) {
    constexpr int writers = 8;
    constexpr std::size_t answeredBeforeKill = 150;
    const Manager manager = createManager("choque@correo.example");

    std::mutex mutex;
    std::condition_variable progress;
    std::vector<Answered> answered;
    std::vector<std::thread> threads;
    for (int writer = 0; writer < writers; ++writer) {
        threads.emplace_back([&, writer] {
            ApiClient client(server->port(), *api);
            // The loop has no end of its own; a writer stops at its first request that is not
            // answered 200, which the kill brings about.
            for (int index = 0;; ++index) {
                const std::string apellidos =
                    "Escritor " + std::to_string(writer) + " " + std::to_string(index);
                const ApiAnswer created =
                    client.post("/api/abonados/crear",
                                Forms::client(manager.centre, "Carga", apellidos), manager.user);
                if (created.status != 200) {
                    return;  // the server is gone
                }
                Answered write{created.json().at("idAbonado").get<std::int64_t>(), apellidos};
                {
                    const std::lock_guard lock(mutex);
                    answered.push_back(write);
                }
                progress.notify_all();
                const ApiAnswer paid = client.post(
                    "/api/pagos/crear", Forms::payment(write.client, 2, 2025), manager.user);
                if (paid.status != 200) {
                    return;
                }
                const std::lock_guard lock(mutex);
                // Other writers may have appended since, so the entry need not be the last, but it
                // is near the end. It is looked up by id because a reference could dangle once the
                // vector grows.
                for (auto it = answered.rbegin(); it != answered.rend(); ++it) {
                    if (it->client == write.client) {
                        it->paid = true;
                        break;
                    }
                }
            }
        });
    }
    {
        std::unique_lock lock(mutex);
        // The condition is tested under the lock, so the size is read consistently. The limit of
        // 60 seconds keeps a stalled server from hanging the test.
        ASSERT_TRUE(progress.wait_for(lock, std::chrono::seconds(60),
                                      [&] { return answered.size() >= answeredBeforeKill; }));
    }
    // The writers have not been told to stop, so the kill can strike in the middle of requests.
    server->kill9();
    for (std::thread& thread : threads) {
        thread.join();
    }

    startServer();
    // A fatal failure inside a called function ends only that function, so the test has to ask for
    // it before it uses the new server.
    ASSERT_FALSE(HasFatalFailure());
    const nlohmann::json clients =
        api->get("/api/abonados/centro/" + std::to_string(manager.centre), manager.user).json();
    std::map<std::int64_t, std::string> listed;
    for (const auto& client : clients) {
        listed[client.at("idAbonado").get<std::int64_t>()] = client.at("apellidos");
    }
    const nlohmann::json paid =
        api->get("/api/pagos/abonados/" + std::to_string(manager.centre) + "/2/2025", manager.user)
            .json();
    std::set<std::int64_t> paidClients;
    for (const auto& payment : paid) {
        paidClients.insert(payment.at("idAbonado").at("idAbonado").get<std::int64_t>());
    }
    ASSERT_GE(answered.size(), answeredBeforeKill);
    for (const Answered& write : answered) {
        ASSERT_TRUE(listed.contains(write.client)) << write.apellidos;
        EXPECT_EQ(listed[write.client], write.apellidos);
        // A payment without an answer proves nothing either way: it may have been stored just
        // before the kill.
        if (write.paid) {
            EXPECT_TRUE(paidClients.contains(write.client)) << write.apellidos;
        }
    }
    // What was written after the last answer may or may not be there, never more than that.
    EXPECT_LE(listed.size(), answered.size() + writers);

    // The file is sound after the crash.
    if (GetParam() == Engine::sqlite) {
        // The client and the server are let go before the test opens the database file itself.
        api.reset();
        server.reset();
        std::string error;
        // The local variable hides the fixture's member of the same name even within its own
        // initialiser, hence this->.
        const auto database = openDatabase(this->database->location(), error);
        ASSERT_TRUE(database) << error;
        SqlRows check;
        ASSERT_TRUE(database->transaction(TransactionKind::read, [&](SqlSession& sql) {
            check = sql.query("PRAGMA integrity_check");
            return true;
        }));
        EXPECT_EQ(check.at(0).text(0), "ok");
    }
}

CENTRO_ENGINE_TESTS(CrashRecoveryTest);

}  // namespace
