// SPDX-License-Identifier: Apache-2.0
// Every write of the operations table sent with an Idempotency-Key, its answer dropped on the
// way by the test's own proxy, then sent again with the key: one effect, the first answer again
// with Idempotent-Replayed: true; the key with another body is 422. On both engines, and with
// the second sending on another server of one PostgreSQL database.

#include <future>
#include <latch>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "model/Operations.h"
#include "tests/server/support/AnswerDroppingProxy.h"
#include "tests/server/support/HeldRowLock.h"
#include "tests/server/support/OperationRequests.h"
#include "tests/server/support/ServerFixture.h"
#include "tests/server/support/Snapshot.h"
#include "tests/server/support/TwoServerFixture.h"

namespace {

// The writes that take a key: those of a manager on its centre but logout.
bool takesKey(const Operation& operation) {
    // Logout is told apart by its address. This works because the caller passes the very objects
    // that api::all points to; a copy of the operation would not be recognised.
    return operation.method != HttpMethod::get && operation.userHeader == UserHeader::actor &&
           &operation != &api::logout;
}

// The key is added to the headers the manager's requests carry anyway, so the request differs from
// a plain one only by the key.
httplib::Headers keyed(const ApiClient& api, std::int64_t user, const std::string& key) {
    httplib::Headers headers = api.headersFor(user);
    headers.emplace("Idempotency-Key", key);
    return headers;
}

// What the manager reads and what the database holds.
nlohmann::json stateOf(ApiClient& api, const FullCenter& full, const std::string& database) {
    // Two views are joined because each misses something: row counts do not move when a row is
    // only updated, and the manager's reads may not show an extra row.
    nlohmann::json state = snapshotOf(api, full.manager, FullCenter::mes, FullCenter::anio);
    for (const auto& [table, count] : rowCounts(database)) state["rows"][table] = count;
    return state;
}

// Each write through a proxy that drops its answer, then again with the same key to the server
// on `replayPort`, on a centre of its own.
void eachWriteLandsOnce(ApiClient& api, int firstPort, int replayPort,
                        const std::function<FullCenter(const std::string&)>& makeCentre,
                        const std::string& database) {
    // Counts the writes that were really tried, so that the test cannot pass by filtering them all
    // out.
    int tried = 0;
    for (const Operation* operation : api::all) {
        if (!takesKey(*operation)) continue;
        SCOPED_TRACE(operation->name);
        ++tried;
        // The operation's name makes the e-mail address different for each write, and a fresh
        // centre keeps one write, such as a removal, from spoiling the data of the next.
        const FullCenter full = makeCentre(std::string(operation->name) + "@correo.example");
        // HasFailure also counts failed EXPECTs, so a mismatch in an earlier round ends the loop
        // here.
        ASSERT_FALSE(::testing::Test::HasFailure());
        const auto rows = operationRequests(full);
        // The search compares the operation pointer of each row, so it finds the request prepared
        // for exactly this entry of the table.
        const auto row = std::ranges::find(rows, operation, &OperationRequest::operation);
        ASSERT_NE(row, rows.end());
        const std::string method(methodName(operation->method));
        // A key must have 16 to 64 characters. The fixed parts take 6 and 5, so a name of 5
        // letters gives 16, and the cut at 20 letters keeps the longest at 31.
        const std::string key = "clave-" + std::string(operation->name).substr(0, 20) + "-0001";
        const httplib::Headers headers = keyed(api, full.manager.user, key);

        const nlohmann::json before = stateOf(api, full, database);
        AnswerDroppingProxy proxy(firstPort);
        ASSERT_NE(proxy.port(), 0);
        ApiClient lossy(proxy.port(), api);
        // The client sees no answer, reported as -1, although the server has handled the request.
        // This is the case in which a real client would send again.
        EXPECT_EQ(lossy.send(method, row->path(), row->bodyText(), headers).status, -1);
        // The proxy keeps what the server answered, which the replay is compared with. Exactly one
        // answer also shows that the request reached the server only once.
        const std::vector<RawConnection::Answer> dropped = proxy.dropped();
        ASSERT_EQ(dropped.size(), 1u);
        const RawConnection::Answer& first = dropped.front();
        ASSERT_NE(first.status, 0);
        EXPECT_EQ(first.header.find("Idempotent-Replayed"), std::string::npos) << first.header;
        const nlohmann::json afterFirst = stateOf(api, full, database);
        // Served (the centre creation refused: the manager has one) and so made its change.
        if (operation == &api::createCenters) {
            // The refusal is kept like any other answer: the replay below must give this 409
            // again.
            EXPECT_EQ(first.status, 409) << first.body;
        } else {
            EXPECT_EQ(first.status, 200) << first.body;
            EXPECT_NE(afterFirst, before);
        }

        ApiClient replayer(replayPort, api);
        const ApiAnswer again = replayer.send(method, row->path(), row->bodyText(), headers);
        EXPECT_EQ(again.status, first.status);
        // Compared as text and not as parsed JSON, so the replay has to repeat the first body byte
        // for byte.
        EXPECT_EQ(again.text, first.body);
        EXPECT_EQ(again.header("Idempotent-Replayed"), "true");
        // An unchanged state is the real proof that the second sending did nothing; the header
        // alone only claims it.
        EXPECT_EQ(stateOf(api, full, database), afterFirst);

        // A space at the end leaves the JSON's meaning as it was but still has to give 422, so the
        // body counts as it was sent. A write without a body gets {} to make it differ.
        const std::string otherBody = row->body.is_null() ? "{}" : row->bodyText() + " ";
        const ApiAnswer other = replayer.send(method, row->path(), otherBody, headers);
        EXPECT_EQ(other.status, 422) << other.text;
        EXPECT_TRUE(other.json().contains("error")) << other.text;
        EXPECT_EQ(other.header("Idempotent-Replayed"), "");
        EXPECT_EQ(stateOf(api, full, database), afterFirst);
    }
    EXPECT_GE(tried, 10);
}

class IdempotencyTest : public ServerTest {};

TEST_P(IdempotencyTest, EveryWriteSentTwiceWithOneKeyLandsOnce) {
    // Both ports are the same here: the server that did the write also replays it.
    eachWriteLandsOnce(
        *api, server->port(), server->port(),
        [this](const std::string& email) { return createFullCenter(email); }, database->location());
}

TEST_P(IdempotencyTest, MalformedKeysAreRefusedAndChangeNothing) {
    const Manager manager = createManager("claves@correo.example");
    // Counts the clients through the API after each case, which shows at once which key let a
    // client through.
    const auto clientsNow = [&] {
        return api->get("/api/abonados/centro/" + std::to_string(manager.centre), manager.user)
            .json()
            .size();
    };
    const std::string body = Forms::client(manager.centre, "Clara", "Clave").dump(2);
    // The cases sit on both sides of each limit: 15 and 65 characters are refused, 16 and 64
    // accepted. Letters, digits, - and _ are allowed; a space, + or a dot is not. An empty key is
    // refused too, not treated as if no key had been sent.
    const struct {
        std::string key;
        int status;
    } cases[] = {
        {std::string(15, 'a'), 400},      {std::string(65, 'a'), 400},
        {"clave con espacios-1234", 400}, {"clave+no+base64url+1", 400},
        {"clave.con.puntos.1234", 400},   {"", 400},
        {std::string(16, 'a'), 200},      {std::string(64, 'Z'), 200},
        {"AZaz09_-AZaz09_-", 200},
    };
    std::size_t made = 0;
    for (const auto& [key, status] : cases) {
        SCOPED_TRACE("key \"" + key + "\"");
        const ApiAnswer answer =
            api->send("POST", "/api/abonados/crear", body, keyed(*api, manager.user, key));
        EXPECT_EQ(answer.status, status) << answer.text;
        if (status == 200) ++made;
        // The count starts at 0 and grows by one for each accepted key. The body is the same each
        // time, so it is the new key that makes it a new request.
        EXPECT_EQ(clientsNow(), made);
    }
}

TEST_P(IdempotencyTest, KeysBelongToTheirUserAndSkipTheAccountOperations) {
    const Manager first = createManager("primero@correo.example");
    const Manager second = createManager("segundo@correo.example");
    const std::string key = "una-clave-de-los-dos";
    // The second manager sends the key the first has already used. If keys were shared between
    // users, it would get a replay or a 422 instead of a new client.
    for (const Manager& manager : {first, second}) {
        const ApiAnswer answer = api->send("POST", "/api/abonados/crear",
                                           Forms::client(manager.centre, "Misma", "Clave").dump(2),
                                           keyed(*api, manager.user, key));
        EXPECT_EQ(answer.status, 200) << answer.text;
        EXPECT_EQ(answer.header("Idempotent-Replayed"), "");
    }
    // The answers of user creation are not kept: each one makes its user.
    httplib::Headers headers{{"Content-Type", "application/json"}, {"Idempotency-Key", key}};
    const ApiAnswer one = api->send("POST", "/api/usuarios/crear", Forms::user().dump(2), headers);
    const ApiAnswer two = api->send("POST", "/api/usuarios/crear", Forms::user().dump(2), headers);
    ASSERT_EQ(one.status, 200) << one.text;
    ASSERT_EQ(two.status, 200) << two.text;
    EXPECT_NE(one.json().at("idUsuario"), two.json().at("idUsuario"));
    EXPECT_EQ(two.header("Idempotent-Replayed"), "");
}

TEST_P(IdempotencyTest, AnAnswerThatSaysNothingWasDoneIsNotKept) {
    // A refusal of the operation is kept, and is what the key gives again.
    const Manager manager = createManager("negativas@correo.example");
    const std::string path = "/api/equipamiento/99999";
    // Removing an item that does not exist gives a refusal without any preparation.
    const httplib::Headers headers = keyed(*api, manager.user, "borrar-lo-que-no-hay");
    const ApiAnswer missing = api->send("DELETE", path, "", headers);
    EXPECT_EQ(missing.status, 404) << missing.text;
    const ApiAnswer replayed = api->send("DELETE", path, "", headers);
    EXPECT_EQ(replayed.status, 404);
    EXPECT_EQ(replayed.text, missing.text);
    // The status and the text would be the same if the removal were simply tried again, so only
    // this header shows that the answer was kept.
    EXPECT_EQ(replayed.header("Idempotent-Replayed"), "true");
}

CENTRO_ENGINE_TESTS(IdempotencyTest);

class IdempotencyBetweenServersTest : public TwoServerTest {};

TEST_P(IdempotencyBetweenServersTest, TheOtherServerAnswersAsTheFirstDid) {
    // The first sending goes to one server and the later ones to the other, so the second server
    // has to know of a key it never received itself.
    eachWriteLandsOnce(
        *api, server->port(), second->port(),
        [this](const std::string& email) { return createFullCenter(email); }, database->location());
}

TEST_P(IdempotencyBetweenServersTest, WhileTheFirstRunsTheKeyIsBusy) {
    const FullCenter full = createFullCenter("ocupada@correo.example");
    ASSERT_FALSE(HasFailure());
    const std::int64_t user = full.manager.user;
    const std::string body =
        Forms::itemUpdate(full.item, full.manager.centre, "Remo", "Tres plazas").dump(2);
    ApiClient other = secondApi();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // Each round needs a new key, as a used one would replay the answer of the round before
        // and never reach the locked row.
        const std::string key = "en-curso-vuelta-" + std::to_string(round);
        const httplib::Headers roundHeaders = keyed(*api, user, key);
        // An optional, so that the lock can be let go in the middle of the round and not only at
        // its end.
        std::optional<HeldRowLock> lock;
        lock.emplace(database->location(), "equipment", full.item);
        // This request stays blocked on the locked row, so it runs on a thread of its own with its
        // own client.
        auto firstAnswer = std::async(std::launch::async, [&] {
            ApiClient client(server->port(), *api);
            return client.send("PUT", "/api/equipamiento/actualizar", body, roundHeaders);
        });
        // Once somebody waits for the lock, the first request is surely under way. Without this
        // wait the second could arrive first and the test would depend on timing.
        ASSERT_TRUE(lock->waitForWaiters(1));
        const ApiAnswer busy =
            other.send("PUT", "/api/equipamiento/actualizar", body, roundHeaders);
        // The second sending is answered while the first is still blocked: it neither waits for it
        // nor runs the update itself.
        EXPECT_EQ(busy.status, 409) << busy.text;
        EXPECT_EQ(busy.header("Retry-After"), "1");
        EXPECT_TRUE(busy.json().contains("error")) << busy.text;
        // The lock must go before get(), which would otherwise wait for a request that cannot
        // finish.
        lock.reset();
        const ApiAnswer done = firstAnswer.get();
        EXPECT_EQ(done.status, 200) << done.text;
        const ApiAnswer replayed =
            other.send("PUT", "/api/equipamiento/actualizar", body, roundHeaders);
        EXPECT_EQ(replayed.status, 200);
        EXPECT_EQ(replayed.text, done.text);
        EXPECT_EQ(replayed.header("Idempotent-Replayed"), "true");
    }
}

TEST_P(IdempotencyBetweenServersTest, OneKeySentToBothServersAtOnceMakesOneClient) {
    constexpr int senders = 16;
    const Manager manager = createManager("a-la-vez@correo.example");
    const std::string body = Forms::client(manager.centre, "Una", "Sola Vez").dump(2);
    const httplib::Headers headers = keyed(*api, manager.user, "la-misma-clave-a-la-vez");
    std::mutex mutex;
    std::vector<ApiAnswer> answers;
    // The latch lets the threads go only when all 16 have arrived, so that the requests leave as
    // close together as possible. Its count must equal the number of threads, or they would wait
    // for ever.
    std::latch start(senders);
    std::vector<std::thread> threads;
    for (int sender = 0; sender < senders; ++sender) {
        // The sender number is captured by value because the loop changes it while threads are
        // starting. The rest is captured by reference, which holds because all threads are joined
        // before those variables go.
        threads.emplace_back([&, sender] {
            // Odd senders go to the second server and even ones to the first, eight each.
            ApiClient client(sender % 2 ? second->port() : server->port(), *api);
            start.arrive_and_wait();
            const ApiAnswer answer = client.send("POST", "/api/abonados/crear", body, headers);
            const std::lock_guard lock(mutex);
            answers.push_back(answer);
        });
    }
    // After the joins no thread writes to answers any more, so it is read below without the mutex.
    for (std::thread& thread : threads) thread.join();
    const nlohmann::json clients =
        api->get("/api/abonados/centro/" + std::to_string(manager.centre), manager.user).json();
    ASSERT_EQ(clients.size(), 1u) << clients;
    const nlohmann::json made = {{"idAbonado", clients.at(0).at("idAbonado")}};
    int fresh = 0;
    for (const ApiAnswer& answer : answers) {
        // A sender that comes while the first request is still running is told to try again later,
        // so any number of these is allowed.
        if (answer.status == 409) {
            EXPECT_EQ(answer.header("Retry-After"), "1");
            continue;
        }
        ASSERT_EQ(answer.status, 200) << answer.text;
        EXPECT_EQ(answer.json(), made);
        fresh += answer.header("Idempotent-Replayed").empty() ? 1 : 0;
    }
    // Of the 200 answers exactly one is without the replay mark: the one that made the client. The
    // others carry the same id and the mark.
    EXPECT_EQ(fresh, 1);
}

CENTRO_TWO_SERVER_TESTS(IdempotencyBetweenServersTest);

}  // namespace
