// SPDX-License-Identifier: Apache-2.0
// centro-server --config FILE: the file's options, named as on the command line without their
// dashes, are read first and the command line wins over them.

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "tests/server/support/ServerFixture.h"

namespace {

// Writes small configuration files into a temporary folder and starts the server with --config to
// see which settings take effect. Successful starts are judged by the address the server prints
// and by which database file appears. Faulty files and command lines are judged by exit status 2
// and by the message, which must point to the place of the fault.
class ConfigFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "centro-config-file.XXXXXX").string();
        // mkdtemp changes pattern in place, and folder is set only once that has worked.
        ASSERT_TRUE(mkdtemp(pattern.data()));
        folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Uses the same path each time, so a later call replaces the earlier text. The temporary
    // stream is closed at the end of its statement, so the file is complete before a server reads
    // it.
    std::string write(const std::string& text) {
        std::string path = folder + "/centro-server.conf";
        std::ofstream(path) << text;
        return path;
    }

    std::string folder;
};

TEST_F(ConfigFileTest, TheFileNamesAddressDatabaseAndFlags) {
    // Covers what the format allows: comments with and without indentation, an empty line, blanks
    // around names and values, and a flag that stands alone without a value.
    const std::string config = write(
        "# centro-server\n"
        "\n"
        "   listen   =   127.0.0.2:0   \n"
        "database = " +
        folder +
        "/from file.sqlite3\n"
        "  # an indented comment\n"
        "demo\n");
    std::string failure;
    const auto server = ServerProcess::start({"--config", config},
                                             {{"CENTRO_DEMO_PASSWORD", "clave-demo"}}, failure);
    ASSERT_TRUE(server) << failure;
    const std::string output = server->standardOutput();
    EXPECT_NE(output.find("listening on 127.0.0.2:"), std::string::npos) << output;
    EXPECT_NE(output.find("demo manager: "), std::string::npos) << output;
    // The value runs to the end of its line, spaces inside it included.
    EXPECT_TRUE(std::filesystem::exists(folder + "/from file.sqlite3"));
}

TEST_F(ConfigFileTest, TheCommandLineWinsOverTheFile) {
    const std::string config =
        write("listen = 127.0.0.2:0\ndatabase = " + folder + "/file.sqlite3\n");
    std::string failure;
    // --config stands between the two options that override it. The one before it must win as well
    // as the one after, so position does not decide.
    const auto server = ServerProcess::start(
        {"--database", folder + "/line.sqlite3", "--config", config, "--listen", "127.0.0.1:0"}, {},
        failure);
    ASSERT_TRUE(server) << failure;
    EXPECT_NE(server->standardOutput().find("listening on 127.0.0.1:"), std::string::npos);
    EXPECT_EQ(
        ApiClient(server->port()).post("/api/usuarios/crear", Forms::user(), std::nullopt).status,
        200);
    EXPECT_TRUE(std::filesystem::exists(folder + "/line.sqlite3"));
    // The file's database is not merely left unused; it must not even be created.
    EXPECT_FALSE(std::filesystem::exists(folder + "/file.sqlite3"));
}

TEST_F(ConfigFileTest, AWrongFileExitsWithStatus2AndSaysWhere) {
    struct Case {
        std::string text;
        std::string message;  // after "centro-server: "
    };
    // The same path that write uses, needed here beforehand because the expected messages contain
    // it.
    const std::string path = folder + "/centro-server.conf";
    const std::vector<Case> cases = {
        {"listen 127.0.0.1:0\n", path + ":1: expected NAME = VALUE"},
        {"# comment\n--listen = 127.0.0.1:0\n", path + ":2: expected NAME = VALUE"},
        {"= 127.0.0.1:0\n", path + ":1: expected NAME = VALUE"},
        {"\n\nconfig = /etc/other.conf\n", path + ":3: config is an option of the command line"},
        {"help\n", path + ":1: help is an option of the command line"},
        {"bogus = 1\n", path + ": unknown option --bogus"},
        {"listen = nowhere\n", path + ": --listen needs HOST:PORT"},
        {"tls-cert = " + folder + "/cert.pem\n", path + ": --tls-cert and --tls-key go together"},
    };
    for (const Case& wrong : cases) {
        write(wrong.text);
        const ServerProcess::Run run = ServerProcess::run({"--config", path});
        EXPECT_EQ(run.exitStatus, 2) << wrong.text;
        EXPECT_NE(run.error.find("centro-server: " + wrong.message), std::string::npos)
            << wrong.text << run.error;
        EXPECT_EQ(run.output.find("listening on"), std::string::npos) << run.output;
    }
}

TEST_F(ConfigFileTest, AMissingFileOrASecondConfigIsAWrongCommandLine) {
    const std::string config = write("listen = 127.0.0.1:0\n");
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--config", folder + "/missing.conf"},
         "cannot read the configuration file " + folder + "/missing.conf"},
        {{"--config", config, "--config", config}, "--config may be given once"},
        {{"--config"}, "--config needs a file"},
        // Where the fault is on the command line, the message does not blame the file.
        {{"--config", config, "--listen", "nowhere"}, "centro-server: --listen needs HOST:PORT"},
    };
    // These end with status 2 like other wrong command lines, even where the cause is a file that
    // cannot be read.
    for (const auto& [arguments, message] : cases) {
        const ServerProcess::Run run = ServerProcess::run(arguments);
        EXPECT_EQ(run.exitStatus, 2) << message;
        EXPECT_NE(run.error.find(message), std::string::npos) << run.error;
    }
}

}  // namespace
