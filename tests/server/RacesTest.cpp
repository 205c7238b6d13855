// SPDX-License-Identifier: Apache-2.0
// Writes that meet on one row, each sent to another server of one PostgreSQL database, put in
// line by a lock the test holds on that row: the one that comes second finds what the first
// left and answers for it, never with a 500 or a success over a row that is gone.

#include <future>

#include <gtest/gtest.h>

#include "tests/server/support/HeldRowLock.h"
#include "tests/server/support/TwoServerFixture.h"

namespace {

// Brings two HTTP writes together on one row in a controlled way, and repeats it this many times
// per test. Each round takes a row lock, sends the requests from threads of their own, waits until
// both servers are queued behind the lock, lets go and then reads both answers. Waiting for the
// first request before sending the second fixes which is served first; where that wait is left
// out, either may win. The lock has to go before the answers are read, since neither request can
// finish while it is held.
constexpr int rounds = 3;

class RacesTest : public TwoServerTest {
protected:
    // The request sent from a thread of its own, on a connection of its own to the port.
    std::future<ApiAnswer> sendAsync(int port, const std::string& method, const std::string& path,
                                     const std::string& body, std::int64_t user) {
        // launch::async starts the request at once; a deferred one would run only at get(), after
        // the lock is gone. The arguments are captured by copy because the caller's temporaries
        // are gone before the thread ends.
        return std::async(std::launch::async, [=, this] {
            ApiClient client(port, *api);
            return client.send(method, path, body, client.headersFor(user));
        });
    }
};

TEST_P(RacesTest, AReservationOfAnItemRemovedAtTheSameMomentIsNotFound) {
    const Manager manager = createManager("reserva-y-baja@correo.example");
    const std::int64_t client = createClient(manager, "Rosa", "Rápida");
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        const std::int64_t item = createEquipment(manager, "Pista " + std::to_string(round));
        // Held in an optional so that reset() can release the row in the middle of the round.
        std::optional<HeldRowLock> lock;
        lock.emplace(database->location(), "equipment", item);
        auto removal = sendAsync(second->port(), "DELETE",
                                 "/api/equipamiento/" + std::to_string(item), "", manager.user);
        // The removal must be queued before the reservation is sent, or the reservation could get
        // the row first and succeed.
        ASSERT_TRUE(lock->waitForWaiters(1));
        auto reservation = sendAsync(
            server->port(), "POST", "/api/equipamiento/reservar",
            Forms::reservation(item, client, "2024-05-01T10:00:00", "2024-05-01T11:00:00").dump(2),
            manager.user);
        // Both are now stopped at the row, so the release lets them meet there instead of running
        // one after the other.
        ASSERT_TRUE(lock->waitForWaiters(2));
        lock.reset();
        const ApiAnswer removed = removal.get();
        const ApiAnswer reserved = reservation.get();
        EXPECT_EQ(removed.status, 200) << removed.text;
        // The reservation went second and finds no item: a plain 404 with an error body.
        EXPECT_EQ(reserved.status, 404) << reserved.text;
        EXPECT_TRUE(reserved.json().contains("error")) << reserved.text;
    }
    // Each round's item was removed, so the centre ends with none.
    EXPECT_EQ(
        api->get("/api/equipamiento/centro/" + std::to_string(manager.centre), manager.user).json(),
        nlohmann::json::array());
}

TEST_P(RacesTest, AnUpdateOfAnItemRemovedAtTheSameMomentIsNotFound) {
    const Manager manager = createManager("cambio-y-baja@correo.example");
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        const std::int64_t item = createEquipment(manager, "Remo " + std::to_string(round));
        std::optional<HeldRowLock> lock;
        lock.emplace(database->location(), "equipment", item);
        auto removal = sendAsync(second->port(), "DELETE",
                                 "/api/equipamiento/" + std::to_string(item), "", manager.user);
        ASSERT_TRUE(lock->waitForWaiters(1));
        auto update = sendAsync(server->port(), "PUT", "/api/equipamiento/actualizar",
                                Forms::itemUpdate(item, manager.centre, "Remo", "Cambiado").dump(2),
                                manager.user);
        // The update waits behind the removal, so once the lock goes it has no row left to change.
        ASSERT_TRUE(lock->waitForWaiters(2));
        lock.reset();
        const ApiAnswer removed = removal.get();
        const ApiAnswer updated = update.get();
        EXPECT_EQ(removed.status, 200) << removed.text;
        EXPECT_EQ(updated.status, 404) << updated.text;
    }
    EXPECT_EQ(
        api->get("/api/equipamiento/centro/" + std::to_string(manager.centre), manager.user).json(),
        nlohmann::json::array());
}

TEST_P(RacesTest, OfTwoCancellationsOfOneReservationAtOnceOneIsServed) {
    const Manager manager = createManager("dos-anulaciones@correo.example");
    const std::int64_t client = createClient(manager, "Ana", "Anulada");
    const std::int64_t item = createEquipment(manager, "Cancha");
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        // Each round books its own half hour, 10:00 to 10:30, then 11:00 and 12:00, all two-digit
        // hours as the timestamp needs.
        const std::string hour = std::to_string(10 + round);
        const ApiAnswer made =
            api->post("/api/equipamiento/reservar",
                      Forms::reservation(item, client, "2024-05-01T" + hour + ":00:00",
                                         "2024-05-01T" + hour + ":30:00"),
                      manager.user);
        ASSERT_EQ(made.status, 200) << made.text;
        const auto reservation = made.json().at("idReserva").get<std::int64_t>();
        const std::string path = "/api/equipamiento/reservas/" + std::to_string(reservation);
        std::optional<HeldRowLock> lock;
        lock.emplace(database->location(), "reservations", reservation);
        auto first = sendAsync(server->port(), "DELETE", path, "", manager.user);
        auto other = sendAsync(second->port(), "DELETE", path, "", manager.user);
        // One wait for both: the order of the two cancellations is left open here.
        ASSERT_TRUE(lock->waitForWaiters(2));
        lock.reset();
        // A multiset compares the two statuses whichever server was first: exactly one 200 and one
        // 404.
        const std::multiset<int> statuses = {first.get().status, other.get().status};
        EXPECT_EQ(statuses, (std::multiset<int>{200, 404}));
    }
    const nlohmann::json items =
        api->get("/api/equipamiento/centro/" + std::to_string(manager.centre), manager.user).json();
    // The item itself stays, with no reservation left on it.
    EXPECT_EQ(items.at(0).at("reservas"), nlohmann::json::array()) << items;
}

CENTRO_TWO_SERVER_TESTS(RacesTest);

}  // namespace
