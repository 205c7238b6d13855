// SPDX-License-Identifier: Apache-2.0
// Twenty writers at once, each on its own connection: no write is lost, and of every payment
// that several writers register for the same client and month exactly one is taken.

#include <latch>
#include <mutex>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "tests/server/support/ServerFixture.h"

namespace {

// Lets twenty threads write to one server at the same moment and then compares the statuses they
// got with what the server lists. A latch holds the threads until all are ready, and results are
// gathered under a mutex. The main thread reads them only after joining. The first test mixes
// clients of each writer's own with payments that all writers contest; the second has all of them
// reserve one item for overlapping times.
class ConcurrentWritersTest : public ServerTest {};

TEST_P(ConcurrentWritersTest, NoWriteIsLostAndEachDuplicatePaymentIsRefused) {
    constexpr int writers = 20;
    constexpr int clientsEach = 5;
    constexpr int shared = 10;
    const Manager manager = createManager("concurrencia@correo.example");
    std::vector<std::int64_t> sharedClients;
    for (int index = 0; index < shared; ++index) {
        sharedClients.push_back(
            createClient(manager, "Común", "Compartido " + std::to_string(index)));
    }

    // Guards created, sharedStatuses and unexpected. It is taken only after an answer has come,
    // never around a request, as that would line the writers up one behind another.
    std::mutex mutex;
    std::set<std::int64_t> created;
    std::map<std::int64_t, std::vector<int>> sharedStatuses;  // client -> statuses
    std::vector<int> unexpected;
    std::latch start(writers);
    std::vector<std::thread> threads;
    for (int writer = 0; writer < writers; ++writer) {
        threads.emplace_back([&, writer] {
            // Each thread builds its own client before the latch, so the set-up does not stagger
            // the first requests.
            ApiClient client(server->port(), *api);
            start.arrive_and_wait();
            for (int index = 0; index < clientsEach; ++index) {
                const ApiAnswer answer =
                    client.post("/api/abonados/crear",
                                Forms::client(manager.centre, "Escritor " + std::to_string(writer),
                                              "Número " + std::to_string(index)),
                                manager.user);
                std::int64_t id = 0;
                if (answer.status == 200) {
                    id = answer.json().at("idAbonado").get<std::int64_t>();
                    const ApiAnswer paid =
                        client.post("/api/pagos/crear", Forms::payment(id, 5, 2024), manager.user);
                    // This lock ends with the enclosing if block. It has to be released before the
                    // next one is taken, since std::mutex cannot be locked twice by the same
                    // thread.
                    const std::lock_guard lock(mutex);
                    if (paid.status != 200) {
                        unexpected.push_back(paid.status);
                    }
                }
                const std::lock_guard lock(mutex);
                if (answer.status == 200) {
                    created.insert(id);
                } else {
                    unexpected.push_back(answer.status);
                }
            }
            // Every writer registers the same payments of the shared clients, from another
            // starting point so that the attempts cross.
            for (int step = 0; step < shared; ++step) {
                // Writer 13 starts at index 3, goes on to 9 and then takes 0 to 2. Each writer
                // thus tries every shared client once, and two writers share each starting point.
                const std::int64_t target = sharedClients[(writer + step) % shared];
                const ApiAnswer answer =
                    client.post("/api/pagos/crear", Forms::payment(target, 5, 2024), manager.user);
                const std::lock_guard lock(mutex);
                sharedStatuses[target].push_back(answer.status);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }

    EXPECT_TRUE(unexpected.empty()) << unexpected.size() << " writes refused, first status "
                                    << (unexpected.empty() ? 0 : unexpected.front());
    // 20 writers with 5 clients each give 100. The set would come out smaller if the server had
    // handed out an id twice.
    EXPECT_EQ(created.size(), static_cast<std::size_t>(writers * clientsEach));
    for (const std::int64_t target : sharedClients) {
        const std::vector<int>& statuses = sharedStatuses[target];
        // One 200 and nineteen 409 add up to these twenty, so no attempt can have ended in any
        // other status.
        ASSERT_EQ(statuses.size(), static_cast<std::size_t>(writers));
        EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 200), 1) << "client " << target;
        EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 409), writers - 1)
            << "client " << target;
    }

    // Read back: every client that was answered 200 is listed, and each has one payment.
    const nlohmann::json clients =
        api->get("/api/abonados/centro/" + std::to_string(manager.centre), manager.user).json();
    std::set<std::int64_t> listed;
    for (const auto& client : clients) {
        listed.insert(client.at("idAbonado").get<std::int64_t>());
    }
    for (const std::int64_t id : created) {
        EXPECT_TRUE(listed.contains(id)) << id;
    }
    // 100 clients of the writers' own and 10 shared ones make 110. Equality also rules out rows
    // that no answer accounted for.
    EXPECT_EQ(listed.size(), created.size() + shared);
    const nlohmann::json paid =
        api->get("/api/pagos/abonados/" + std::to_string(manager.centre) + "/5/2024", manager.user)
            .json();
    // A duplicate payment that was stored in spite of its 409 would raise this count above 110.
    EXPECT_EQ(paid.size(), created.size() + shared);
    // Every client of the centre has paid May 2024, so nobody may be left as pending.
    EXPECT_EQ(api->get("/api/pagos/pendientes/" + std::to_string(manager.centre) + "/5/2024",
                       manager.user)
                  .json(),
              nlohmann::json::array());
}

TEST_P(ConcurrentWritersTest, OfOverlappingReservationsMadeAtOnceExactlyOneIsTaken) {
    constexpr int writers = 20;
    const Manager manager = createManager("reservas@correo.example");
    const std::int64_t item = createEquipment(manager, "Pista central");
    std::vector<std::int64_t> clients;
    // Each writer reserves for a different client, so the refusals must come from the item's times
    // and not from a repeated client.
    for (int writer = 0; writer < writers; ++writer) {
        clients.push_back(createClient(manager, "Jugador", std::to_string(writer)));
    }

    // Every writer asks for a span that overlaps all the others: 10:00 to 11:00 shifted by
    // writer seconds.
    std::mutex mutex;
    std::vector<int> statuses;
    std::latch start(writers);
    std::vector<std::thread> threads;
    for (int writer = 0; writer < writers; ++writer) {
        threads.emplace_back([&, writer] {
            ApiClient client(server->port(), *api);
            char from[32];
            char until[32];
            // Writer 0 asks for 10:00:00 to 11:00:00 and writer 19 for 10:00:19 to 11:00:19, so
            // even these two overlap. Two digits of seconds are valid up to 59, which limits how
            // many writers this can serve.
            std::snprintf(from, sizeof from, "2024-09-01T10:00:%02d", writer);
            std::snprintf(until, sizeof until, "2024-09-01T11:00:%02d", writer);
            start.arrive_and_wait();
            const ApiAnswer answer = client.post(
                "/api/equipamiento/reservar",
                Forms::reservation(item, clients[static_cast<std::size_t>(writer)], from, until),
                manager.user);
            const std::lock_guard lock(mutex);
            statuses.push_back(answer.status);
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 200), 1);
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 409), writers - 1);
    const nlohmann::json list =
        api->get("/api/equipamiento/centro/" + std::to_string(manager.centre), manager.user).json();
    // The centre has one item, so it is at index 0. Its single reservation confirms that the
    // refused ones were not stored either.
    EXPECT_EQ(list.at(0).at("reservas").size(), 1u);
}

CENTRO_ENGINE_TESTS(ConcurrentWritersTest);

}  // namespace
