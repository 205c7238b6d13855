// SPDX-License-Identifier: Apache-2.0
#include "services/CredentialsService.h"

#include "tests/support/TestBackend.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using ::testing::ElementsAre;

namespace {

// Drives CredentialsService against a scripted backend and checks both sides of an exchange: the
// request that went out and what the caller's record holds afterwards. A test scripts the answer
// for a method and path first, then makes the call, then looks at the returned record or the
// recorded requests. The table-driven tests script the same route again for each row, so the
// newest script has to be the one that answers.
class CredentialsServiceTest : public ::testing::Test {
protected:
    // Must run before the first service call, which would otherwise go elsewhere. The fixture and
    // its backend are built anew for each test, so request 0 is the test's own.
    void SetUp() override { backend.useAsBackend(); }

    // The accent, the quote and the backslash make the tests fail if the body is not escaped as
    // JSON or loses its UTF-8 bytes. The default id 0 is also what a refused login leaves behind.
    static CredentialsRef typed(std::int64_t id = 0) {
        return Credentials::make(id, "ana.pérez@example.com", "se\"cr\\et ñ");
    }

    TestBackend backend;
};

TEST_F(CredentialsServiceTest, LoginTakesTheAnsweredIdIntoTheSameRecord) {
    backend.on("POST", "/api/credenciales/login")
        .reply(200, R"({"nombre": "Ana", "idUsuario": 42})");
    CredentialsRef credentials = typed();
    CredentialsRef result = CredentialsService::login(credentials);
    // Compares addresses: login writes into the record it was given and hands the same one back,
    // so other holders of it see the new id too.
    EXPECT_EQ(result.get(), credentials.get());
    EXPECT_EQ(result->idUsuario, 42);
    EXPECT_EQ(result->email, "ana.pérez@example.com");
    EXPECT_EQ(result->password, "se\"cr\\et ñ");
}

TEST_F(CredentialsServiceTest, LoginSendsTheTwoMemberBodyWithoutUserHeader) {
    backend.on("POST", "/api/credenciales/login").reply(200, R"({"idUsuario": 1})");
    // The nonzero id 9 gives the service something to leak: it must show up neither in the headers
    // nor in the body.
    CredentialsService::login(typed(9));

    // Stops the test here when nothing was sent, since indexing an empty list below would be
    // undefined.
    ASSERT_EQ(backend.requests().size(), 1u);
    const RecordedRequest request = backend.requests()[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/api/credenciales/login");
    // ElementsAre fixes both the set and the order, so an added idUsuario or Authorization header
    // fails here.
    EXPECT_THAT(request.headerNames(), ElementsAre("Host", "Content-Type", "Content-Length"));
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    const auto body = nlohmann::json::parse(request.body);
    // Comparing parsed values ignores member order and the style of escaping, while a third member
    // still fails.
    EXPECT_EQ(body,
              nlohmann::json({{"email", "ana.pérez@example.com"}, {"password", "se\"cr\\et ñ"}}));
}

TEST_F(CredentialsServiceTest, LoginOutcomes) {
    const struct {
        int status;
        const char* body;
        // The id held before the call. Starting from 5 tells a reset from an untouched record:
        // status 201 with id 42 turns 5 into 0, while the 200 text that is not JSON leaves 5.
        std::int64_t startId;
        std::int64_t id;
    } cases[] = {
        {200, R"({"idUsuario": 42})", 0, 42},
        {200, R"({"idUsuario": -7})", 0, -7},
        {401, R"({"idUsuario": 42})", 0, 0},
        {201, R"({"idUsuario": 42})", 5, 0},
        {500, "", 5, 0},
        {200, R"({"idUsuario": "42"})", 5, 0},  // JSON of another shape: a failed sign-in
        {200, R"({"id": 42})", 5, 0},
        {200, "Bienvenido", 0, 0},  // not JSON: the id stays as the caller set it
        {200, "Bienvenido", 5, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " " + c.body);
        backend.on("POST", "/api/credenciales/login").reply(c.status, c.body);
        ::testing::internal::CaptureStdout();
        // Runs while stdout is captured because a 200 body that is not JSON makes login print an
        // error line; the text is dropped, not checked.
        EXPECT_EQ(CredentialsService::login(typed(c.startId))->idUsuario, c.id);
        ::testing::internal::GetCapturedStdout();
    }
}

TEST_F(CredentialsServiceTest, LoginTakesTheSessionTokenAndTellsATooManyAttemptsRefusal) {
    const struct {
        int status;
        const char* body;
        // A token of the wrong type fails the whole sign-in: id 42 with token 5 gives id 0,
        // whereas a missing token still gives 42.
        std::int64_t id;
        const char* token;
        bool throttled;
    } cases[] = {
        {200, R"({"idUsuario": 42, "token": "abc_-123"})", 42, "abc_-123", false},
        {200, R"({"idUsuario": 42})", 42, "", false},  // a backend without sessions
        {200, R"({"idUsuario": 42, "token": 5})", 0, "", false},
        {401, R"({"error": "wrong"})", 0, "", false},
        {429, R"({"error": "too many"})", 0, "", true},
        {429, "", 0, "", true},
        {503, R"({"error": "busy"})", 0, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " " + c.body);
        backend.on("POST", "/api/credenciales/login").reply(c.status, c.body);
        // Reset for each row, so a flag raised by a 429 cannot carry over into the 503 row after
        // it.
        bool throttled = false;
        CredentialsRef result = CredentialsService::login(typed(), &throttled);
        EXPECT_EQ(result->idUsuario, c.id);
        EXPECT_EQ(result->token, c.token);
        EXPECT_EQ(throttled, c.throttled);
    }
}

TEST_F(CredentialsServiceTest, CreationSendsTheNewUsersIdAsHeaderButNotInTheBody) {
    backend.on("POST", "/api/credenciales/crear").reply(200, "");
    // The id is set before the call because creation sends it as the header; it is not learned
    // from the answer.
    CredentialsRef credentials = typed(31);
    CredentialsRef result = CredentialsService::createCredentials(credentials);
    EXPECT_EQ(result.get(), credentials.get());
    EXPECT_EQ(result->idUsuario, 31);

    const RecordedRequest request = backend.requests().at(0);
    EXPECT_EQ(request.path, "/api/credenciales/crear");
    // No Authorization header is expected, as no setup token is passed here.
    EXPECT_THAT(request.headerNames(),
                ElementsAre("Host", "Content-Type", "idUsuario", "Content-Length"));
    EXPECT_EQ(request.header("idUsuario"), "31");
    const auto body = nlohmann::json::parse(request.body);
    EXPECT_EQ(body.size(), 2u);
    EXPECT_FALSE(body.contains("idUsuario"));
}

TEST_F(CredentialsServiceTest, CreationOutcomes) {
    const struct {
        int status;
        const char* body;
        // 31 means created and 0 means failed. Only status 200 counts: its body may be empty or
        // unreadable, while a 201 loses both the id and its token.
        std::int64_t id;
        const char* token;
    } cases[] = {
        {200, R"({"idUsuario": 99})", 31, ""},  // the id answered is not taken
        {200, R"({"idUsuario": 99, "token": "nuevo-token"})", 31, "nuevo-token"},
        {200, R"({"token": ["no"]})", 31, ""},
        {200, "not JSON", 31, ""},
        {200, "", 31, ""},
        {201, R"({"token": "nuevo-token"})", 0, ""},
        {500, "", 0, ""},
        {409, R"({"error": "exists"})", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " " + c.body);
        backend.on("POST", "/api/credenciales/crear").reply(c.status, c.body);
        ::testing::internal::CaptureStdout();
        CredentialsRef result = CredentialsService::createCredentials(typed(31));
        EXPECT_EQ(result->idUsuario, c.id);
        EXPECT_EQ(result->token, c.token);
        // Unlike login, creation stays silent even for the body that is not JSON. The capture is
        // also ended in each round, as gtest allows only one at a time.
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    }
}

TEST_F(CredentialsServiceTest, CreationCarriesTheSetupTokenAndTellsItsRefusalsApart) {
    const struct {
        int status;
        bool refused;
        bool taken;
    } cases[] = {{200, false, false}, {401, true, false}, {409, false, true}, {500, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        backend.on("POST", "/api/credenciales/crear").reply(c.status, R"({"error": "x"})");
        // The record of requests grows over the loop, so the count before the call is the index of
        // this row's request.
        const std::size_t before = backend.requests().size();
        bool setupRefused = false;
        bool emailTaken = false;
        CredentialsRef result =
            CredentialsService::createCredentials(typed(31), "alta-31", &setupRefused, &emailTaken);
        EXPECT_EQ(setupRefused, c.refused);
        EXPECT_EQ(emailTaken, c.taken);
        // Both refusals and the plain failure clear the id; the two flags are what tells them
        // apart.
        EXPECT_EQ(result->idUsuario, c.status == 200 ? 31 : 0);
        const RecordedRequest request = backend.requests().at(before);
        EXPECT_THAT(request.headerNames(), ElementsAre("Host", "Content-Type", "idUsuario",
                                                       "Authorization", "Content-Length"));
        EXPECT_EQ(request.header("Authorization"), "Bearer alta-31");
    }
}

TEST_F(CredentialsServiceTest, LogoutEndsTheSessionGivenWithTheEmptyBody) {
    backend.on("POST", "/api/credenciales/logout").reply(200, "{}");
    // The session token is passed by itself, so no credentials record is needed to sign out.
    EXPECT_TRUE(CredentialsService::logout(UserId(31), "sesion-31"));
    const RecordedRequest request = backend.requests().at(0);
    EXPECT_EQ(request.header("idUsuario"), "31");
    EXPECT_EQ(request.header("Authorization"), "Bearer sesion-31");
    EXPECT_EQ(nlohmann::json::parse(request.body), nlohmann::json::object());
}

}  // namespace
