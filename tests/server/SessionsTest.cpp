// SPDX-License-Identifier: Apache-2.0
// Sessions on the real server, both engines: every operation on a centre needs a live session of
// the user idUsuario names; sign-in and credential creation start one; logout ends it; one
// unused for 30 days is over; failed sign-ins lock the address for a while.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <latch>
#include <thread>

#include "model/Operations.h"
#include "server/SessionRules.h"
#include "server/SessionToken.h"
#include "server/SignInThrottle.h"
#include "server/domain/UnixTime.h"
#include "server/storage/EmailKey.h"
#include "tests/server/support/OperationRequests.h"
#include "tests/server/support/ServerFixture.h"
#include "tests/server/support/Snapshot.h"

namespace {

// Sends requests to a running server over HTTP and checks which are let in, then moves stored
// times by SQL so that expiry, locks and clean-up can be tested without waiting. The client `api`
// holds a token per user id, which useToken replaces, so a test switches the token before the
// request it wants to judge. Rows are found by derived keys: sessionTokenDigest of a token for
// sessions, emailKey of an address for failed sign-ins. Some tests call startServer again to
// change the server's options, and the accounts created before that stay usable.
class SessionsTest : public ServerTest {
protected:
    // Moves the session's last use `seconds` into the past.
    void ageSession(const std::string& token, std::int64_t seconds) {
        // The created_at column stays as it is, so ageing a session this way tests the limit on
        // disuse and not the one on its whole age.
        runSql("UPDATE sessions SET last_used = last_used - $2 WHERE token_hash = $1",
               {sessionTokenDigest(token), seconds});
    }

    // Goes out in no user's name, as someone signing in has no session yet. A test that wants to
    // use the new session takes the token from the answer and hands it to useToken.
    ApiAnswer signIn(const std::string& email, const std::string& password) {
        return api->post("/api/credenciales/login", Forms::credentials(email, password),
                         std::nullopt);
    }

    // A sign-in's status and its Retry-After (-1 when absent).
    std::pair<int, int> signInWait(const std::string& email, const std::string& password) {
        // A plain client of its own gives access to the answer's headers, where the wait is.
        httplib::Client http("127.0.0.1", server->port());
        const auto answer =
            http.Post("/api/credenciales/login", Forms::credentials(email, password).dump(),
                      "application/json");
        // With no answer at all, the -1 matches no expected status, so the caller's check fails
        // and the empty result is not dereferenced.
        if (!answer) return {-1, -1};
        // This ties the helper to refused sign-ins: the answer to a successful one has just
        // idUsuario and token, and would fail here.
        EXPECT_TRUE(nlohmann::json::parse(answer->body).contains("error")) << answer->body;
        return {answer->status, answer->has_header("Retry-After")
                                    ? std::stoi(answer->get_header_value("Retry-After"))
                                    : -1};
    }

    // The lock of the address ends now, as if its time had passed.
    void endLock(const std::string& email) {
        // One second back, not the present second, so the lock is over whichever way the server
        // compares the two times. The count of failures in the row is left alone, which is why the
        // next failure after endLock gives a longer lock.
        runSql("UPDATE sign_in_failures SET locked_until = $2 WHERE email_key = $1",
               {emailKey(email), unixSeconds() - 1});
    }
};

TEST_P(SessionsTest, SignInAndCredentialCreationAnswerTheUserAndANewToken) {
    const ApiAnswer user = api->post("/api/usuarios/crear", Forms::user(), std::nullopt);
    const auto id = user.json().at("idUsuario").get<std::int64_t>();
    // Made in the name of the user just created, who has no session until this call answers with
    // one.
    const ApiAnswer created = api->post(
        "/api/credenciales/crear", Forms::credentials("tok@correo.example", "clave-larga"), id);
    ASSERT_EQ(created.status, 200) << created.text;
    const ApiAnswer first = signIn("tok@correo.example", "clave-larga");
    // The same address in other capitals has to reach the same account, so the loop below expects
    // the same id from it.
    const ApiAnswer second = signIn("TOK@correo.example", "clave-larga");
    ASSERT_EQ(first.status, 200) << first.text;
    std::vector<std::string> tokens;
    for (const ApiAnswer* answer : {&created, &first, &second}) {
        const nlohmann::json json = answer->json();
        EXPECT_EQ(json.size(), 2u) << answer->text;
        EXPECT_EQ(json.at("idUsuario"), id);
        // A base64url character carries 6 bits, so 42 of them hold 252 and a 43rd is needed for
        // the last 4 of the 256.
        const std::string token = json.at("token").get<std::string>();
        // 256 bits in base64url without padding.
        EXPECT_EQ(token.size(), 43u) << token;
        // The cast matters because std::isalnum is undefined for negative values, which a plain
        // char can have.
        EXPECT_TRUE(std::ranges::all_of(token, [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
        })) << token;
        tokens.push_back(token);
    }
    // std::unique drops only neighbouring duplicates, so the tokens are sorted first; it returns
    // the end iterator just when nothing was dropped.
    std::ranges::sort(tokens);
    EXPECT_EQ(std::unique(tokens.begin(), tokens.end()), tokens.end())
        << "each session its own token";
}

TEST_P(SessionsTest, WithoutALiveSessionOfTheUserEveryOperationIs401AndChangesNothing) {
    const FullCenter full = createFullCenter("dueno@correo.example", "clave-dueno");
    // A failed assertion inside a helper leaves only that helper, so the test has to stop itself
    // here before using a half-made centre.
    ASSERT_FALSE(HasFailure());
    const Manager& owner = full.manager;
    const Manager other = createManager("otro@correo.example");
    // Copied before useToken replaces it below, since the owner's first session is needed again
    // for the snapshots.
    const std::string ownToken = *api->token(owner.user);

    // Two more sessions of the owner: one to log out, one left unused for 30 days.
    const std::string loggedOut = signIn("dueno@correo.example", "clave-dueno").json().at("token");
    const std::string unused = signIn("dueno@correo.example", "clave-dueno").json().at("token");
    // Logout ends the session whose token is sent, so the client must hold this one when it posts.
    // The owner's other sessions have to survive it.
    api->useToken(owner.user, loggedOut);
    const ApiAnswer logout = api->post("/api/credenciales/logout", std::string("{}"), owner.user);
    ASSERT_EQ(logout.status, 200) << logout.text;
    EXPECT_EQ(logout.json(), nlohmann::json::object());
    // Aged by the full lifetime, the session stands at the limit from here on, and the time the
    // test takes only carries it further past.
    ageSession(unused, SessionRules::lifetimeSeconds);
    // Without this the client would still send the logged-out token, and the snapshots below would
    // be refused.
    api->useToken(owner.user, ownToken);

    // Every operation on a centre's data, as its manager would send it.
    std::vector<OperationRequest> requests = operationRequests(full);
    // Account operations are dropped so that the loops below hold just the requests that must be
    // refused without a live session.
    std::erase_if(requests,
                  [](const OperationRequest& request) { return request.operation->account(); });

    // Two measures are taken: the snapshot shows changes in what the owner can read, the row
    // counts show rows added or removed even where no answer mentions them.
    const nlohmann::json before = snapshotOf(*api, owner, 6, 2024);
    const auto rowsBefore = rowCounts(database->location());
    const std::string user = std::to_string(owner.user);
    // An absent value sends no Authorization header, while "Bearer " sends one with nothing after
    // the scheme. The garbled token keeps its 43 characters and differs in the last: A becomes B,
    // anything else becomes A. The other user's token belongs to a live session, so its refusal
    // must come from the mismatch with idUsuario.
    const struct {
        const char* what;
        std::optional<std::string> authorization;
    } cases[] = {
        {"no token", std::nullopt},
        {"an empty bearer", "Bearer "},
        {"another scheme", "Basic " + ownToken},
        {"a garbled token", "Bearer " + ownToken.substr(0, 42) + (ownToken[42] == 'A' ? "B" : "A")},
        {"another user's token", "Bearer " + *api->token(other.user)},
        {"a token after logout", "Bearer " + loggedOut},
        {"a token unused for 30 days", "Bearer " + unused},
    };
    for (const auto& c : cases) {
        for (const OperationRequest& request : requests) {
            // The headers are built by hand so that a request carries exactly the authorization of
            // its case and not the token the client holds for the owner. The idUsuario header
            // names the owner in every case.
            httplib::Headers headers = {{"Content-Type", "application/json"}, {"idUsuario", user}};
            if (c.authorization) headers.emplace("Authorization", *c.authorization);
            const ApiAnswer answer = api->send(std::string(methodName(request.operation->method)),
                                               request.path(), request.bodyText(), headers);
            const std::string what = std::string(request.operation->name) + " with " + c.what;
            EXPECT_EQ(answer.status, 401) << what << ": " << answer.text;
            EXPECT_TRUE(answer.json().at("error").is_string()) << what;
        }
    }
    // Read with the owner's first session, so this also shows that the refused requests did not
    // end it.
    EXPECT_EQ(snapshotOf(*api, owner, 6, 2024), before);
    EXPECT_EQ(rowCounts(database->location()), rowsBefore);

    // The owner's first session still serves, and so does one used 29 days ago, which that use
    // makes fresh again.
    const std::string recent = signIn("dueno@correo.example", "clave-dueno").json().at("token");
    // 30 days are 2,592,000 seconds; less 86,400 that leaves 2,505,600, a day short of the limit.
    ageSession(recent, SessionRules::lifetimeSeconds - 24 * 3600);
    api->useToken(owner.user, recent);
    EXPECT_EQ(api->get("/api/abonados/centro/" + std::to_string(owner.centre), owner.user).status,
              200);
    const SqlRows lastUse = runSql("SELECT last_used FROM sessions WHERE token_hash = $1",
                                   {sessionTokenDigest(recent)});
    ASSERT_EQ(lastUse.size(), 1u);
    // Had the request not renewed last_used, it would still lie 29 days back. The 60 seconds allow
    // for a slow run.
    EXPECT_GE(lastUse.front().integer(0), unixSeconds() - 60);
}

TEST_P(SessionsTest, ASessionStartedOnOneServerServesOnAnotherOfTheSameDatabase) {
    const Manager manager = createManager("dos@correo.example", "clave-dos");
    std::string failure;
    const auto second = ServerProcess::start({"--database", database->location()}, {}, failure);
    ASSERT_TRUE(second) << failure;
    ApiClient secondApi(second->port());

    const ApiAnswer signedIn =
        secondApi.post("/api/credenciales/login",
                       Forms::credentials("dos@correo.example", "clave-dos"), std::nullopt);
    ASSERT_EQ(signedIn.status, 200);
    // The manager already has a token from the first server that would pass there, so it must be
    // replaced for the request to test the session begun on the second.
    api->useToken(manager.user, signedIn.json().at("token"));
    const std::string path = "/api/centros/usuario/" + std::to_string(manager.user);
    EXPECT_EQ(api->get(path, manager.user).status, 200);

    // Ended on the first server, it is over on the second too.
    ASSERT_EQ(api->post("/api/credenciales/logout", std::string("{}"), manager.user).status, 200);
    EXPECT_EQ(secondApi.get(path, manager.user).status, 401);
    EXPECT_EQ(second->stop(), 0);
}

TEST_P(SessionsTest, FiveFailuresLockTheAddressWhateverThePasswordUntilTheLockEnds) {
    const Manager manager = createManager("lock@correo.example", "la-buena");
    // The fifth failure is itself still answered 401; the lock it causes shows from the sixth
    // attempt on.
    for (int attempt = 1; attempt <= 5; ++attempt) {
        EXPECT_EQ(signIn("lock@correo.example", "mala").status, 401) << attempt;
    }
    // Locked for a minute: the right password is refused too, saying when to come back.
    for (const char* password : {"la-buena", "mala"}) {
        // Other capitals in the address meet the same lock. These two refused attempts must not
        // count as failures: the next real failure is expected to give 2 minutes, a single
        // doubling of the first lock.
        const auto [status, retryAfter] = signInWait("Lock@Correo.example", password);
        EXPECT_EQ(status, 429) << password;
        // The lower bound leaves five seconds between the start of the lock and this answer.
        EXPECT_GE(retryAfter, 55) << password;
        EXPECT_LE(retryAfter, 60) << password;
    }
    // Each further failure doubles the lock, up to 15 minutes.
    for (const int minutes : {2, 4, 8, 15, 15}) {
        endLock("lock@correo.example");
        EXPECT_EQ(signIn("lock@correo.example", "mala").status, 401);
        const auto [status, retryAfter] = signInWait("lock@correo.example", "la-buena");
        EXPECT_EQ(status, 429);
        // For 2 minutes the wait must lie from 111 to 120 seconds, which the earlier lock of 60
        // cannot meet. For the last rounds the ceiling is 900, so an uncut 960 would fail.
        EXPECT_GT(retryAfter, minutes * 60 - 10) << minutes;
        EXPECT_LE(retryAfter, minutes * 60) << minutes;
    }
    // Once the lock is over, the right password signs in and the count starts afresh.
    endLock("lock@correo.example");
    EXPECT_EQ(signIn("lock@correo.example", "la-buena").status, 200);
    // With the old count still in place, this one failure would lock the address again and the
    // sign-in after it would get 429.
    EXPECT_EQ(signIn("lock@correo.example", "mala").status, 401);
    EXPECT_EQ(signIn("lock@correo.example", "la-buena").status, 200);
    EXPECT_EQ(manager.user, signIn("lock@correo.example", "la-buena").json().at("idUsuario"));
}

TEST_P(SessionsTest, AttemptsAtTheSameMomentAreHeldToTheCountToo) {
    createManager("prisa@correo.example", "la-buena");
    constexpr int attempts = 64;
    // Sized beforehand, so each thread writes an element of its own and no lock is needed.
    std::vector<int> statuses(attempts);
    std::vector<std::thread> threads;
    // Holds the threads back until all 64 have arrived, so that their requests overlap. Started
    // one by one, the early ones could be finished before the late ones begin.
    std::latch start(attempts);
    for (int index = 0; index < attempts; ++index) {
        // The index is copied because the loop changes it while threads start; the rest is taken
        // by reference, which holds because the threads are joined before these locals go.
        threads.emplace_back([&, index] {
            httplib::Client http("127.0.0.1", server->port());
            start.arrive_and_wait();
            const auto answer = http.Post("/api/credenciales/login",
                                          Forms::credentials("prisa@correo.example", "mala").dump(),
                                          "application/json");
            statuses[static_cast<std::size_t>(index)] = answer ? answer->status : -1;
        });
    }
    for (std::thread& thread : threads) thread.join();
    // If attempts were checked against the count before earlier ones had been added to it, more
    // than the permitted number would get 401. Five 401s leave 59 refusals, so a lost answer or
    // another status fails one of the two checks.
    EXPECT_EQ(std::ranges::count(statuses, 401), SignInThrottle::failuresBeforeLock);
    EXPECT_EQ(std::ranges::count(statuses, 429), attempts - SignInThrottle::failuresBeforeLock);
}

TEST_P(SessionsTest, AnUnknownAddressIsLockedLikeAKnownOne) {
    for (int attempt = 1; attempt <= 5; ++attempt) {
        // No account has this address, yet the answers match those for a known one, so they do not
        // tell which addresses exist.
        EXPECT_EQ(signIn("nadie@correo.example", "x").status, 401) << attempt;
    }
    EXPECT_EQ(signIn("nadie@correo.example", "x").status, 429);
    // Other addresses are not affected.
    createManager("alguien@correo.example", "clave-larga");
    EXPECT_EQ(signIn("alguien@correo.example", "clave-larga").status, 200);
}

TEST_P(SessionsTest, TheTokenIsNeverInClearInTheDatabaseOrTheLog) {
    const Manager manager = createManager("claro@correo.example", "clave-larga");
    const std::string created = *api->token(manager.user);
    const std::string signedIn = signIn("claro@correo.example", "clave-larga").json().at("token");
    // The second token is put to use, so the log is searched after a request that carried it and
    // not just after the sign-in.
    api->useToken(manager.user, signedIn);
    ASSERT_EQ(
        api->get("/api/abonados/centro/" + std::to_string(manager.centre), manager.user).status,
        200);

    // Every text the database holds, read back through SQL, and the SQLite files byte for byte.
    std::string stored;
    for (const char* table : {"users", "credentials", "centres", "sessions", "sign_in_failures"}) {
        // Reads every column, so a token kept in an unexpected one would be found as well. The
        // line breaks keep neighbouring values from running together.
        for (const SqlRow& row : runSql(std::string("SELECT * FROM ") + table)) {
            for (std::size_t column = 0; column < row.columns.size(); ++column) {
                stored += row.text(column) + "\n";
            }
        }
    }
    if (GetParam() == Engine::sqlite) {
        // Recent writes of SQLite can be in the write-ahead log and not yet in the main file, so
        // both are read. A file that is not there adds nothing.
        for (const char* suffix : {"", "-wal"}) {
            std::ifstream file(database->location() + suffix, std::ios::binary);
            stored.append(std::istreambuf_iterator<char>(file), {});
        }
    }
    const std::string log = server->standardOutput() + server->standardError();
    for (const std::string& token : {created, signedIn}) {
        EXPECT_EQ(stored.find(token), std::string::npos);
        EXPECT_EQ(log.find(token), std::string::npos) << log;
        // Finding the digest proves that the search covered the stored sessions; without it the
        // two checks above could pass on empty text.
        EXPECT_NE(stored.find(sessionTokenDigest(token)), std::string::npos);
    }
}

TEST_P(SessionsTest, TrustingTheUserHeaderServesRequestsWithoutATokenOnly) {
    const Manager manager = createManager("confia@correo.example");
    startServer({"--trust-user-header"});
    EXPECT_NE(server->standardOutput().find("unsafe beyond loopback"), std::string::npos)
        << server->standardOutput();
    const std::string path = "/api/centros/usuario/" + std::to_string(manager.user);
    const httplib::Headers headerOnly = {{"Content-Type", "application/json"},
                                         {"idUsuario", std::to_string(manager.user)}};
    EXPECT_EQ(api->send("GET", path, "", headerOnly).status, 200);
    httplib::Headers garbled = headerOnly;
    // A token that is sent is still checked under this option: a bad one is refused and the
    // request does not fall back on the header.
    garbled.emplace("Authorization", "Bearer not-a-session");
    EXPECT_EQ(api->send("GET", path, "", garbled).status, 401);

    // Without the option, the header alone is refused.
    startServer();
    EXPECT_EQ(server->standardOutput().find("unsafe"), std::string::npos);
    EXPECT_EQ(api->send("GET", path, "", headerOnly).status, 401);
}

TEST_P(SessionsTest, UsersThatNeverGotCredentialsAreRemovedAfterAnHour) {
    const auto newUser = [&] {
        return api->post("/api/usuarios/crear", Forms::user(), std::nullopt)
            .json()
            .at("idUsuario")
            .get<std::int64_t>();
    };
    const std::int64_t stale = newUser();
    const std::int64_t recent = newUser();
    const Manager finished = createManager("hecho@correo.example");
    const std::int64_t hour = SessionRules::unfinishedUserSeconds;
    // The two users lie a minute either side of the limit, 3660 and 3540 seconds old for an hour
    // of 3600, so the test's own running time does not decide the outcome.
    runSql("UPDATE unfinished_users SET created_at = created_at - $2 WHERE user_id = $1",
           {stale, hour + 60});
    runSql("UPDATE unfinished_users SET created_at = created_at - $2 WHERE user_id = $1",
           {recent, hour - 60});

    newUser();  // a new account creation clears what is left of the old ones
    const auto exists = [&](std::int64_t id) {
        return !runSql("SELECT 1 FROM users WHERE id = $1", {id}).empty();
    };
    EXPECT_FALSE(exists(stale));
    EXPECT_TRUE(exists(recent));
    EXPECT_TRUE(exists(finished.user));
    // The removed user's id no longer opens the way to credentials, while the younger user can
    // still finish after the clean-up.
    EXPECT_EQ(api->post("/api/credenciales/crear",
                        Forms::credentials("tarde@correo.example", "clave-tarde"), stale)
                  .status,
              401);
    EXPECT_EQ(api->post("/api/credenciales/crear",
                        Forms::credentials("pronto@correo.example", "clave-pronta"), recent)
                  .status,
              200);
}

TEST_P(SessionsTest, AUserHoldsTwentySessionsAtMostTheOldestEndingFirst) {
    const std::int64_t user = createAccount("veinte@correo.example", "clave-veinte");
    // The session from the account's creation comes first, so the loop's 20 sign-ins bring the
    // list to 21 tokens, one over the limit.
    std::vector<std::string> tokens = {api->token(user).value()};
    for (int signIn = 0; signIn < SessionRules::sessionsPerUser; ++signIn) {
        // Each session begun a second before the next.
        runSql("UPDATE sessions SET created_at = created_at - 1 WHERE user_id = $1", {user});
        // The loop counter has the same name as the helper and hides it, hence `this->`.
        const ApiAnswer answer = this->signIn("veinte@correo.example", "clave-veinte");
        ASSERT_EQ(answer.status, 200) << answer.text;
        tokens.push_back(answer.json().at("token").get<std::string>());
    }
    const auto statusWith = [&](const std::string& token) {
        api->useToken(user, token);
        return api->get("/api/centros/usuario/" + std::to_string(user), user).status;
    };
    EXPECT_EQ(statusWith(tokens.front()), 401);  // the 21st ended the first
    for (std::size_t index = 1; index < tokens.size(); ++index) {
        EXPECT_EQ(statusWith(tokens[index]), 404) << index;  // live: the user has no centre
    }
    // The session over the limit must be gone from the table, not just refused.
    EXPECT_EQ(runSql("SELECT 1 FROM sessions WHERE user_id = $1", {user}).size(),
              static_cast<std::size_t>(SessionRules::sessionsPerUser));
}

TEST_P(SessionsTest, ASessionEndsHalfAYearAfterItBeganHoweverOftenUsed) {
    const Manager manager = createManager("antigua@correo.example");
    const std::string token = api->token(manager.user).value();
    // Both times are set from the present, so calls do not add up, and last_used is always fresh,
    // which leaves the session's whole age as the only thing that can end it.
    const auto beganAgo = [&](std::int64_t seconds) {
        runSql("UPDATE sessions SET created_at = $2, last_used = $3 WHERE token_hash = $1",
               {sessionTokenDigest(token), unixSeconds() - seconds, unixSeconds()});
        return api->get("/api/centros/usuario/" + std::to_string(manager.user), manager.user)
            .status;
    };
    // A minute is left before the limit because time passes between the update and the request.
    // Past the limit one second is enough, as the delay only adds to the age.
    EXPECT_EQ(beganAgo(SessionRules::absoluteLifetimeSeconds - 60), 200);
    EXPECT_EQ(beganAgo(SessionRules::absoluteLifetimeSeconds + 1), 401);
}

TEST_P(SessionsTest, TheServersOwnTimerRemovesUnfinishedUsers) {
    startServer({"--test-housekeeping", "50"});
    const ApiAnswer created = api->post("/api/usuarios/crear", Forms::user(), std::nullopt);
    ASSERT_EQ(created.status, 200);
    const auto user = created.json().at("idUsuario").get<std::int64_t>();
    // Created before the other user is aged: creating an account also clears stale users, and
    // would take away the row that the timer is meant to remove.
    const Manager finished = createManager("terminado@correo.example");
    runSql("UPDATE unfinished_users SET created_at = created_at - $2 WHERE user_id = $1",
           {user, SessionRules::unfinishedUserSeconds + 60});
    // No later request: the server removes it of its own accord.
    EXPECT_TRUE(server->waitForErrorLine([](const std::string& line) {
        // The exact text with its count shows that one user was removed and the finished one was
        // not among them. Waiting for the line also makes the row checks below safe from running
        // too early.
        return line == "removed 1 unfinished user";
    })) << server->standardError();
    EXPECT_TRUE(runSql("SELECT 1 FROM users WHERE id = $1", {user}).empty());
    EXPECT_FALSE(runSql("SELECT 1 FROM users WHERE id = $1", {finished.user}).empty());
}

// TEST_P bodies run only for a suite that is given parameter values; here the parameter is the
// engine that GetParam returns.
CENTRO_ENGINE_TESTS(SessionsTest);

}  // namespace
