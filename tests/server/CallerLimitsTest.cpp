// SPDX-License-Identifier: Apache-2.0
// What a caller without a session may do, on the real server: user creation, credential
// creation and sign-in together a limited number of times a minute per address, the address a
// trusted proxy names in X-Forwarded-For counted instead of the proxy's; credential creation only
// with the setup token of its user, so registered and fresh users cannot be told apart; a body
// announced with Expect: 100-continue refused before it is sent.

#include <sys/stat.h>
#include <filesystem>
#include <set>

#include <gtest/gtest.h>

#include "tests/server/support/RawConnection.h"
#include "tests/server/support/ServerFixture.h"

namespace {

using namespace std::chrono_literals;

class CallerLimitsTest : public ServerTest {
protected:
    // A user creation, as if forwarded for `client` when not empty.
    ApiAnswer createUser(const nlohmann::json& user, const std::string& client = {}) {
        httplib::Headers headers = {{"Content-Type", "application/json"}};
        if (!client.empty()) {
            headers.emplace("X-Forwarded-For", "198.51.100.7, " + client);
        }
        return api->send("POST", "/api/usuarios/crear", user.dump(), headers);
    }

    // The size of the SQLite database with its write-ahead log, in bytes.
    std::uintmax_t databaseBytes() const {
        std::uintmax_t total = 0;
        for (const std::string suffix : {"", "-wal"}) {
            std::error_code ignored;
            const auto size = std::filesystem::file_size(database->location() + suffix, ignored);
            total += ignored ? 0 : size;
        }
        return total;
    }
};

TEST_P(CallerLimitsTest, FourHundredHugeUserCreationsFromOneAddressStoreAtMostTwenty) {
    startServer({"--anonymous-per-minute", "20"});
    const std::uintmax_t before = GetParam() == Engine::sqlite ? databaseBytes() : 0;
    // A name as long as the body limit leaves room for.
    const std::string name(1024 * 1024 - 400, 'n');
    int accepted = 0;
    int limited = 0;
    for (int attempt = 0; attempt < 400; ++attempt) {
        const ApiAnswer answer = createUser(Forms::user(name));
        accepted += answer.status == 200 ? 1 : 0;
        limited += answer.status == 429 ? 1 : 0;
        EXPECT_TRUE(answer.json().is_object()) << answer.text;
    }
    RecordProperty("accepted", accepted);
    EXPECT_LE(accepted, 20);
    EXPECT_GE(limited, 380);
    if (GetParam() == Engine::sqlite) {
        RecordProperty("grown_bytes", static_cast<int>(databaseBytes() - before));
        EXPECT_LT(databaseBytes() - before, 1'000'000u);
    }
}

TEST_P(CallerLimitsTest, PastTheLimitAnAddressWaitsAndOthersDoNot) {
    // Sign-ins and credential creations count with user creations.
    startServer({"--anonymous-per-minute", "5", "--trusted-proxy", "127.0.0.1"});
    for (int attempt = 0; attempt < 4; ++attempt) {
        EXPECT_EQ(createUser(Forms::user(), "203.0.113.1").status, 200) << attempt;
    }
    httplib::Client http("127.0.0.1", server->port());
    const auto signIn =
        http.Post("/api/credenciales/login", httplib::Headers{{"X-Forwarded-For", "203.0.113.1"}},
                  Forms::credentials().dump(), "application/json");
    ASSERT_TRUE(signIn);
    EXPECT_EQ(signIn->status, 401);
    const auto refused =
        http.Post("/api/usuarios/crear", httplib::Headers{{"X-Forwarded-For", "203.0.113.1"}},
                  Forms::user().dump(), "application/json");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 429) << refused->body;
    const int wait = std::stoi("0" + refused->get_header_value("Retry-After"));
    EXPECT_GE(wait, 1);
    EXPECT_LE(wait, 60);
    EXPECT_TRUE(nlohmann::json::parse(refused->body).at("error").is_string());
    // Another client of the same proxy is not held back.
    EXPECT_EQ(createUser(Forms::user(), "203.0.113.2").status, 200);
    // Operations with a session are not counted.
    const ApiAnswer list = api->get("/api/abonados/centro/1", std::nullopt);
    EXPECT_NE(list.status, 429);
}

TEST_P(CallerLimitsTest, XForwardedForIsBelievedFromATrustedProxyOnly) {
    startServer({"--anonymous-per-minute", "3"});
    // Without --trusted-proxy, every forwarded address is the one peer it comes from.
    const std::vector<std::string> clients = {"203.0.113.1", "203.0.113.2", "203.0.113.3",
                                              "203.0.113.4"};
    std::vector<int> statuses;
    for (const std::string& client : clients) {
        statuses.push_back(createUser(Forms::user(), client).status);
    }
    EXPECT_EQ(statuses, (std::vector<int>{200, 200, 200, 429}));
    // A trusted proxy's own address is no client's: its clients are counted apart.
    startServer(
        {"--anonymous-per-minute", "3", "--trusted-proxy", "::1", "--trusted-proxy", "127.0.0.1"});
    statuses.clear();
    for (const std::string& client : clients) {
        statuses.push_back(createUser(Forms::user(), client).status);
    }
    EXPECT_EQ(statuses, (std::vector<int>{200, 200, 200, 200}));
}

TEST_P(CallerLimitsTest, CredentialProbesWithoutSetupTokensTellNothing) {
    const Manager registered = createManager("registrado@correo.example");
    const ApiAnswer fresh = api->post("/api/usuarios/crear", Forms::user(), std::nullopt);
    ASSERT_EQ(fresh.status, 200);
    const auto freshUser = fresh.json().at("idUsuario").get<std::int64_t>();
    const std::string setupToken = fresh.json().at("token").get<std::string>();
    EXPECT_EQ(setupToken.size(), 43u);  // 256 bits in base64url

    // Probes for a registered user and a fresh one, with the addresses in use and new ones,
    // without a token, with a made-up one or with the other user's session.
    const std::vector<std::string> authorizations = {
        "", "Bearer " + std::string(43, 'A'), "Bearer " + api->token(registered.user).value()};
    std::set<std::string> answers;
    int probes = 0;
    for (int round = 0; probes < 200; ++round) {
        for (const std::int64_t user : {registered.user, freshUser}) {
            const std::string email = round % 2 == 0
                                          ? "registrado@correo.example"
                                          : "nuevo" + std::to_string(round) + "@x.example";
            httplib::Headers headers = {{"Content-Type", "application/json"},
                                        {"idUsuario", std::to_string(user)}};
            const std::string& authorization = authorizations[round % authorizations.size()];
            if (!authorization.empty()) {
                headers.emplace("Authorization", authorization);
            }
            const ApiAnswer answer =
                api->send("POST", "/api/credenciales/crear",
                          Forms::credentials(email, "clave-sondeo").dump(), headers);
            EXPECT_EQ(answer.status, 401) << answer.text;
            answers.insert(std::to_string(answer.status) + " " + answer.text);
            ++probes;
        }
    }
    EXPECT_EQ(answers.size(), 1u) << *answers.begin();

    // The right token still works, once.
    api->useToken(freshUser, setupToken);
    EXPECT_EQ(api->post("/api/credenciales/crear",
                        Forms::credentials("nuevo@correo.example", "clave-nueva"), freshUser)
                  .status,
              200);
    api->useToken(freshUser, setupToken);
    EXPECT_EQ(api->post("/api/credenciales/crear",
                        Forms::credentials("otra@correo.example", "clave-nueva"), freshUser)
                  .status,
              401);
}

TEST_P(CallerLimitsTest, ABodyAwaitingContinueIsRefusedBeforeItIsSent) {
    const Manager manager = createManager("continuar@correo.example");
    const std::string body = Forms::client(manager.centre, "Ana", "Sin Sesion").dump();
    const auto request = [&](const std::string& authorization) {
        return "POST /api/abonados/crear HTTP/1.1\r\nHost: 127.0.0.1\r\n"
               "Content-Type: application/json\r\nidUsuario: " +
               std::to_string(manager.user) + "\r\n" + authorization +
               "Expect: 100-continue\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\n\r\n";
    };
    RawConnection refused(server->port());
    ASSERT_TRUE(refused.send(request("Authorization: Bearer " + std::string(43, 'B') + "\r\n")));
    const RawConnection::Answer answer = refused.read(5s);
    EXPECT_EQ(answer.status, 401) << answer.header;
    EXPECT_TRUE(answer.closing);

    RawConnection admitted(server->port());
    ASSERT_TRUE(admitted.send(
        request("Authorization: Bearer " + api->token(manager.user).value() + "\r\n")));
    EXPECT_EQ(admitted.read(5s).status, 100);
    ASSERT_TRUE(admitted.send(body));
    EXPECT_EQ(admitted.read(5s).status, 200);
}

TEST_P(CallerLimitsTest, TheDatabaseAndItsBackupAreTheOwnersAloneWhateverTheUmask) {
    if (GetParam() != Engine::sqlite) {
        GTEST_SKIP() << "files of the SQLite engine";
    }
    const std::string location = database->folder() + "/abierta/centro.sqlite3";
    const mode_t previous = ::umask(0);
    startServer({"--database", location});
    ::umask(previous);
    EXPECT_EQ(api->post("/api/usuarios/crear", Forms::user(), std::nullopt).status, 200);
    const auto modeOf = [](const std::string& path) {
        struct stat status {};
        return ::stat(path.c_str(), &status) == 0 ? static_cast<int>(status.st_mode & 07777) : -1;
    };
    for (const std::string suffix : {"", "-wal", "-shm"}) {
        EXPECT_EQ(modeOf(location + suffix), 0600) << suffix;
    }
    ::umask(0);
    const ServerProcess::Run backup = ServerProcess::run(
        {"backup", "--database", location, "--to", database->folder() + "/copia.sqlite3"});
    ::umask(previous);
    EXPECT_EQ(backup.exitStatus, 0) << backup.error;
    EXPECT_EQ(modeOf(database->folder() + "/copia.sqlite3"), 0600);
}

CENTRO_ENGINE_TESTS(CallerLimitsTest);

}  // namespace
