// SPDX-License-Identifier: Apache-2.0
// The centro-server program itself: its command line, where it keeps its database, its
// request log and TLS.

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/server/support/ServerFixture.h"

namespace {

// Starts the server program as a separate process and judges it by what shows from outside: exit
// status, standard output, standard error and the files it leaves. Command lines that should end
// by themselves go through ServerProcess::run, which hands back status and texts. Servers that
// should stay up go through the fixture's start and are then spoken to over HTTP on the port they
// report. Each test works in a temporary folder of its own, made in SetUp and removed in TearDown,
// so databases, logs and certificates do not meet between tests.
std::string makeFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "centro-command-line.XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so pattern itself holds the new folder's name
    // afterwards. An empty string reports failure.
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = makeFolder();
        // A fatal failure in SetUp keeps the test body from running, so no test builds a path such
        // as "/db.sqlite3" from an empty folder name.
        ASSERT_FALSE(folder.empty());
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // A failed start is reported here with its reason but does not stop the test, because ASSERT
    // macros cannot be used in a function that returns a value. Callers therefore assert the
    // pointer before they use it.
    std::unique_ptr<ServerProcess> start(const std::vector<std::string>& arguments,
                                         const ServerProcess::Environment& environment = {}) {
        std::string failure;
        auto server = ServerProcess::start(arguments, environment, failure);
        EXPECT_TRUE(server) << failure;
        return server;
    }

    std::string folder;
};

TEST_F(CommandLineTest, HelpAndVersion) {
    const ServerProcess::Run help = ServerProcess::run({"--help"});
    EXPECT_EQ(help.exitStatus, 0);
    for (const char* option :
         {"--config FILE", "--listen HOST:PORT", "--database", "postgresql://", "--demo",
          "--tls-cert FILE", "--tls-key FILE", "--threads N", "--password-hashes N", "--version",
          "--answer-cache-mb N", "--trust-user-header",
          "centro-server backup [--database PATH] --to FILE",
          "centro-server restore --from FILE [--database PATH]"}) {
        EXPECT_NE(help.output.find(option), std::string::npos) << option;
    }
    // Each option that sets something says its default, within its own lines.
    std::istringstream lines(help.output);
    // Holds one string per option: its own line with the continuation lines joined on. Empty
    // strings stand between groups of options.
    std::vector<std::string> blocks;
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("  --")) {
            blocks.push_back(line);
        } else if (line.starts_with("    ") && !blocks.empty()) {
            // Continuation lines are recognised by four leading spaces. An option line has two
            // spaces and then dashes, so the test above has to come first.
            blocks.back() += line;
        } else if (!blocks.empty()) {
            // Indented text that follows a heading or blank line is then added to this new entry
            // and cannot lend its "default" to the option above.
            blocks.push_back("");  // the block ends here
        }
    }
    int options = 0;
    for (const std::string& block : blocks) {
        // These two only print something and end, so they have no default to state.
        if (block.empty() || block.starts_with("  --help") || block.starts_with("  --version")) {
            continue;
        }
        ++options;
        EXPECT_NE(block.find("default"), std::string::npos) << block;
    }
    // Without a lower bound the loop above would pass on nothing, for instance if the help were
    // laid out differently and no line began with two spaces and dashes.
    EXPECT_GE(options, 7);
    const ServerProcess::Run version = ServerProcess::run({"--version"});
    EXPECT_EQ(version.exitStatus, 0);
    // MatchesRegex has to match the whole text, so output such as "centro-server 1.2.3" and its
    // line break passes, while an extra line fails.
    EXPECT_THAT(version.output,
                ::testing::MatchesRegex("centro-server [0-9]+\\.[0-9]+\\.[0-9]+\n"));
}

TEST_F(CommandLineTest, WrongCommandLinesExitWithStatus2AndSayWhy) {
    const std::string database = folder + "/db.sqlite3";
    // Each row has one fault. The number rows try values outside the range, such as port 70000
    // above 65535, and values such as "2x" and "64M", which a parser that stops at the first
    // non-digit would take as 2 and 64.
    const std::vector<std::vector<std::string>> wrong = {
        {"--bogus"},
        {"--listen"},
        {"--listen", "localhost"},
        {"--listen", "127.0.0.1:70000"},
        {"--listen", "127.0.0.1:-1"},
        {"--listen", ":8080"},
        {"--database", database, "--tls-cert", folder + "/cert.pem"},
        {"--database", database, "--tls-key", folder + "/key.pem"},
        {"--threads", "0"},
        {"--password-hashes", "0"},
        {"--password-hashes", "257"},
        {"--password-hashes", "2x"},
        {"--answer-cache-mb", "-1"},
        {"--answer-cache-mb", "1048577"},
        {"--answer-cache-mb", "64M"},
        {"--database", ""},
    };
    for (const auto& arguments : wrong) {
        const ServerProcess::Run run = ServerProcess::run(arguments);
        // Status 2 means the command line itself is wrong. The tests below expect 1 where the
        // command line is well formed but the server cannot start with it.
        EXPECT_EQ(run.exitStatus, 2) << arguments[0];
        EXPECT_NE(run.error.find("centro-server: "), std::string::npos) << run.error;
        EXPECT_NE(run.error.find("Usage:"), std::string::npos) << run.error;
    }
    // The two rows with only half of the TLS pair name this database. Its absence shows that the
    // options are checked before a database file is created.
    EXPECT_FALSE(std::filesystem::exists(database));
}

TEST_F(CommandLineTest, DatabasesThatCannotBeUsedExitWithStatus1) {
    const std::string notADatabase = folder + "/notes.txt";
    std::ofstream(notADatabase) << "these are not the tables you are looking for\n";
    // Three ways to fail: a file that is no database, a path that runs through a regular file and
    // so can never be created, and a PostgreSQL URL. Its host is a folder, which libpq takes as
    // the place of a Unix socket, and no server has a socket there.
    for (const std::string& location :
         {notADatabase, notADatabase + "/inside/db.sqlite3",
          std::string("postgresql://nobody@/nothing?host=") + folder + "&port=1"}) {
        // Port 0 lets the system pick a free port, so a busy port cannot be the cause of the
        // failure.
        const ServerProcess::Run run =
            ServerProcess::run({"--database", location, "--listen", "127.0.0.1:0"});
        EXPECT_EQ(run.exitStatus, 1) << location;
        EXPECT_NE(run.error.find("centro-server: "), std::string::npos) << run.error;
        EXPECT_EQ(run.output.find("listening on"), std::string::npos) << run.output;
    }
}

TEST_F(CommandLineTest, APortInUseExitsWithStatus1) {
    const auto first = start({"--database", folder + "/one.sqlite3"});
    ASSERT_TRUE(first);
    // The second server gets its own database file, so the port is the only thing the two compete
    // for. The first must still be running at this point.
    const ServerProcess::Run second =
        ServerProcess::run({"--database", folder + "/two.sqlite3", "--listen",
                            "127.0.0.1:" + std::to_string(first->port())});
    EXPECT_EQ(second.exitStatus, 1);
    EXPECT_NE(second.error.find("cannot listen on 127.0.0.1:"), std::string::npos) << second.error;
}

TEST_F(CommandLineTest, SigtermEndsTheServerWithStatus0WhileAConnectionIsKeptAlive) {
    const auto server = start({"--database", folder + "/db.sqlite3"});
    ASSERT_TRUE(server);
    ApiClient api(server->port());
    const ApiAnswer user = api.post("/api/usuarios/crear", Forms::user(), std::nullopt);
    ASSERT_EQ(user.status, 200);
    // The client api is still in scope, so the connection it used for the request above has not
    // been closed by its destructor when the signal arrives.
    EXPECT_EQ(server->terminate(), 0);
    // What was answered is kept: the user is there to take its credentials.
    const auto again = start({"--database", folder + "/db.sqlite3"});
    ASSERT_TRUE(again);
    const auto id = user.json().at("idUsuario").get<std::int64_t>();
    ApiClient client(again->port());
    // Both the id and the token were handed out by the first process. A 200 from the second one
    // shows that they outlive a restart.
    client.useToken(id, user.json().at("token").get<std::string>());
    EXPECT_EQ(client
                  .post("/api/credenciales/crear",
                        Forms::credentials("sigterm@correo.example", "clave-sigterm"), id)
                  .status,
              200);
}

TEST_F(CommandLineTest, DefaultDatabaseLivesUnderXdgDataHomeOrTheHomeFolder) {
    {
        // The data folder does not exist yet, so the server has to create the folders on the way
        // to its database as well.
        const auto server = start({}, {{"XDG_DATA_HOME", folder + "/data"}});
        ASSERT_TRUE(server);
        EXPECT_TRUE(std::filesystem::exists(folder + "/data/centro/centro.sqlite3"));
    }
    {
        // An empty XDG_DATA_HOME counts as unset, as the XDG base directory rules say, so the path
        // falls back to .local/share under HOME.
        const auto server = start({}, {{"XDG_DATA_HOME", ""}, {"HOME", folder + "/home"}});
        ASSERT_TRUE(server);
        EXPECT_TRUE(std::filesystem::exists(folder + "/home/.local/share/centro/centro.sqlite3"));
    }
}

TEST_F(CommandLineTest, LogHasOneLinePerRequestWithoutBodiesOrPasswords) {
    const auto server = start({"--database", folder + "/db.sqlite3"});
    ASSERT_TRUE(server);
    ApiClient api(server->port());
    const std::string password = "Contraseña-Muy-Secreta-77";
    const ApiAnswer user =
        api.post("/api/usuarios/crear", Forms::user("Nombre-Oculto"), std::nullopt);
    ASSERT_EQ(user.status, 200);
    const auto id = user.json().at("idUsuario").get<std::int64_t>();
    ASSERT_EQ(
        api.post("/api/credenciales/crear", Forms::credentials("log@correo.example", password), id)
            .status,
        200);
    ASSERT_EQ(api.post("/api/credenciales/login",
                       Forms::credentials("log@correo.example", password), std::nullopt)
                  .status,
              200);
    // The refused password contains the right one, so the search of the log below covers the
    // failed login too.
    ASSERT_EQ(api.post("/api/credenciales/login",
                       Forms::credentials("log@correo.example", password + "?"), std::nullopt)
                  .status,
              401);
    // The user has not created a centre, hence the 404.
    ASSERT_EQ(api.get("/api/centros/usuario/" + std::to_string(id), id).status, 404);
    // %0A decodes to a line break. Written out raw, it would split the log entry in two; the last
    // check expects the break and the space each to appear as a question mark.
    ASSERT_EQ(api.get("/api/abonados/x%0Ainjected 200", id).status, 400);

    // The client can have its answer before the server's log line has been read, so the test waits
    // for the line of the last request before it takes the log.
    ASSERT_TRUE(server->waitForErrorLine(
        [](const std::string& line) { return line.starts_with("GET /api/abonados/"); }));
    const std::string log = server->standardError();
    EXPECT_EQ(log.find(password), std::string::npos) << log;
    EXPECT_EQ(log.find("Nombre-Oculto"), std::string::npos) << log;
    EXPECT_EQ(log.find("log@correo.example"), std::string::npos) << log;

    // The path may hold only printable ASCII without spaces, which keeps the fields separable by
    // blanks. A line looks like "GET /api/x 404 0.123 ms", with three decimals in the time.
    const auto shape =
        ::testing::MatchesRegex("(GET|POST|PUT) /[!-~]* [0-9]{3} [0-9]+\\.[0-9]{3} ms");
    std::vector<std::string> lines;
    std::istringstream stream(log);
    for (std::string line; std::getline(stream, line);) {
        EXPECT_THAT(line, shape);
        lines.push_back(line);
    }
    // Six requests were sent, so six lines are due and nothing else may be on standard error. This
    // must be fatal because the checks below index lines[0] to lines[5].
    ASSERT_EQ(lines.size(), 6u) << log;
    EXPECT_TRUE(lines[0].starts_with("POST /api/usuarios/crear 200 ")) << lines[0];
    EXPECT_TRUE(lines[1].starts_with("POST /api/credenciales/crear 200 ")) << lines[1];
    EXPECT_TRUE(lines[2].starts_with("POST /api/credenciales/login 200 ")) << lines[2];
    EXPECT_TRUE(lines[3].starts_with("POST /api/credenciales/login 401 ")) << lines[3];
    EXPECT_TRUE(lines[4].starts_with("GET /api/centros/usuario/" + std::to_string(id) + " 404 "))
        << lines[4];
    // The decoded line break of the path cannot start a forged line of its own.
    EXPECT_TRUE(lines[5].starts_with("GET /api/abonados/x?injected?200 400 ")) << lines[5];
}

TEST_F(CommandLineTest, ServesHttpsWithTheGivenCertificate) {
    const std::string certificate = folder + "/cert.pem";
    const std::string key = folder + "/key.pem";
    const std::string command =
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 "
        "-subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout '" +
        key + "' -out '" + certificate + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const auto server =
        start({"--database", folder + "/db.sqlite3", "--tls-cert", certificate, "--tls-key", key});
    ASSERT_TRUE(server);
    httplib::SSLClient https("127.0.0.1", server->port());
    // Being self-signed, the certificate is its own authority. The handshake succeeds only if the
    // server presents a certificate that this file vouches for.
    https.set_ca_cert_path(certificate.c_str());
    https.enable_server_certificate_verification(true);
    const auto answer =
        https.Post("/api/usuarios/crear", Forms::user().dump(2), "application/json");
    ASSERT_TRUE(answer) << httplib::to_string(answer.error());
    EXPECT_EQ(answer->status, 200) << answer->body;

    // Plain HTTP gets no answer from a TLS port.
    httplib::Client plain("127.0.0.1", server->port());
    // Bounds the wait in case the server keeps the connection open, waiting for a TLS handshake
    // that never comes.
    plain.set_read_timeout(5, 0);
    const auto refused =
        plain.Post("/api/usuarios/crear", Forms::user().dump(2), "application/json");
    // A dropped connection and an error status both pass; only a successful answer would be wrong.
    EXPECT_TRUE(!refused || refused->status != 200);

    // The certificate file stands in for the key and contains no private key. The first server
    // still uses the same database, so the message is checked for TLS to tell this failure from
    // another.
    const ServerProcess::Run wrongKey =
        ServerProcess::run({"--database", folder + "/db.sqlite3", "--listen", "127.0.0.1:0",
                            "--tls-cert", certificate, "--tls-key", certificate});
    EXPECT_EQ(wrongKey.exitStatus, 1);
    EXPECT_NE(wrongKey.error.find("TLS"), std::string::npos) << wrongKey.error;
}

}  // namespace
