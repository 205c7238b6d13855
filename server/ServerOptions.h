// SPDX-License-Identifier: Apache-2.0
#pragma once
// The command line of centro-server.

#include <array>
#include <optional>
#include <string>
#include <vector>

struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 8080;       // 0 picks a free port
    std::string database;  // an SQLite file path or a postgresql:// URI
    bool demo = false;
    bool trustUserHeader = false;  // idUsuario alone names the user of a request without a token
    std::string tlsCertificateFile;
    std::string tlsKeyFile;
    int workerThreads = 32;
    // How many password hashes may run at once (twice as many more wait for them); 0 keeps
    // the default, the cores up to 8.
    int passwordHashes = 0;
    // Calls without a session (user creation, credential creation, sign-in) one address may
    // make within a minute.
    int anonymousPerMinute = 20;
    // Connections one address may hold open at once; a trusted proxy's are not counted.
    int maxConnectionsPerPeer = 256;
    // The memory the kept list answers may take, in MiB; 0 keeps none.
    int answerCacheMegabytes = 64;
    // Proxies whose X-Forwarded-For names the caller (IPv4 or IPv6 addresses).
    std::vector<std::string> trustedProxies;
    // For tests only: shorter deadlines for a request's header and body and for an idle
    // connection, in milliseconds; empty keeps the front end's own.
    std::optional<std::array<int, 3>> testTimeouts;
    // How often the server removes unfinished users and ended sessions, in milliseconds; tests
    // shorten it.
    int housekeepingMilliseconds = 60'000;
    bool help = false;
    bool version = false;
};

// The options, or the reason the command line is wrong in error. The database defaults to
// defaultDatabasePath().
std::optional<ServerOptions> parseServerOptions(const std::vector<std::string>& arguments,
                                                std::string& error);

// centro.sqlite3 under $XDG_DATA_HOME/centro/, or under ~/.local/share/centro/ when
// XDG_DATA_HOME is unset or not an absolute path.
std::string defaultDatabasePath();

std::string usageText();
std::string versionText();
