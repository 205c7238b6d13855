// SPDX-License-Identifier: Apache-2.0
#include "server/ServerOptions.h"

#include <arpa/inet.h>
#include <charconv>
#include <cstdlib>
#include <string_view>

namespace {

// Splits at the last colon, so the colons inside a bracketed IPv6 address stay in the host:
// "[::1]:8080" gives host "::1" and port 8080. Both parts are checked before either is stored, so
// a refused text leaves the options as they were.
bool readListen(std::string_view text, ServerOptions& options) {
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0 || colon + 1 == text.size()) {
        return false;
    }
    std::string_view host = text.substr(0, colon);
    // The brackets only keep the address apart from the port, so they are taken off here. "[]:80"
    // becomes an empty host, which the check below refuses.
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
    }
    const std::string_view portText = text.substr(colon + 1);
    // Starts below the valid range; a text that does not parse leaves it there and also sets the
    // error.
    int port = -1;
    const auto [end, error] =
        std::from_chars(portText.data(), portText.data() + portText.size(), port);
    // The end must be the end of the text, so "80x" is refused although 80 was read from it. "-1"
    // parses and falls to the range check, while 99999999999 does not fit an int and comes back as
    // an error. Port 0 passes.
    if (error != std::errc() || end != portText.data() + portText.size() || port < 0 ||
        port > 65535 || host.empty()) {
        return false;
    }
    options.host = std::string(host);
    options.port = port;
    return true;
}

// A whole number from 1 to most, nothing else.
bool readCount(std::string_view text, int most, int& count) {
    int value = 0;
    // from_chars skips no blanks and takes no plus sign, so " 5" and "+5" are refused, and a
    // number too large for an int is an error rather than a wrapped value.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > most) {
        return false;
    }
    // Written only after every check, so the caller's default survives a refused text.
    count = value;
    return true;
}

// A whole number from 0 to most, nothing else.
bool readAmount(std::string_view text, int most, int& amount) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Differs from readCount only in letting 0 through, for options where 0 has a meaning of its
    // own.
    if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > most) {
        return false;
    }
    amount = value;
    return true;
}

// "HEADER,BODY,IDLE", three numbers of milliseconds from 1 to 60000.
bool readTestTimeouts(std::string_view text, ServerOptions& options) {
    // Collected apart from the options, so that a text wrong in its third number does not leave
    // the first two applied.
    std::array<int, 3> timeouts{};
    const char* at = text.data();
    const char* end = text.data() + text.size();
    for (std::size_t index = 0; index < timeouts.size(); ++index) {
        const auto [next, error] = std::from_chars(at, end, timeouts[index]);
        const bool last = index + 1 == timeouts.size();
        // Each number but the last must be followed by a comma, and the last by the end of the
        // text. "100,200" fails at the second number, which has no comma after it, and "1,2,3,4"
        // at the third, which has one. Whether the text has ended is tested before the next
        // character is read, so nothing is read past it.
        if (error != std::errc() || timeouts[index] < 1 || timeouts[index] > 60000 ||
            (last ? next != end : (next == end || *next != ','))) {
            return false;
        }
        // Steps over the comma to the first digit of the next number.
        at = next + 1;
    }
    options.testTimeouts = timeouts;
    return true;
}

// Takes numeric addresses only: a host name, or an address with a port or a prefix length, is
// refused. The buffer has the size of an IPv6 address, the larger of the two forms inet_pton may
// write.
bool isAddress(const std::string& text) {
    unsigned char bytes[sizeof(in6_addr)];
    return inet_pton(AF_INET, text.c_str(), bytes) == 1 ||
           inet_pton(AF_INET6, text.c_str(), bytes) == 1;
}

}  // namespace

// Reads the arguments from left to right and stops at the first wrong one, with its reason in
// error. An option given twice keeps its last value, except --trusted-proxy, which adds to a list.
// Rules that concern several options together wait until the loop is over.
std::optional<ServerOptions> parseServerOptions(const std::vector<std::string>& arguments,
                                                std::string& error) {
    ServerOptions options;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        // Does not end the parsing: a wrong argument after --help is still reported as an error.
        if (argument == "--help" || argument == "-h") {
            options.help = true;
            continue;
        }
        if (argument == "--version") {
            options.version = true;
            continue;
        }
        if (argument == "--demo") {
            options.demo = true;
            continue;
        }
        if (argument == "--trust-user-header") {
            options.trustUserHeader = true;
            continue;
        }
        // Each option with a value must be named here as well as in its own branch below; one
        // named only below would be refused as unknown before its branch is reached.
        const bool takesValue =
            argument == "--listen" || argument == "--database" || argument == "--tls-cert" ||
            argument == "--tls-key" || argument == "--threads" || argument == "--password-hashes" ||
            argument == "--test-timeouts" || argument == "--anonymous-per-minute" ||
            argument == "--max-connections-per-peer" || argument == "--trusted-proxy" ||
            argument == "--test-housekeeping" || argument == "--answer-cache-mb";
        if (!takesValue) {
            error = "unknown option " + argument;
            return std::nullopt;
        }
        // Must come before the value is taken, since the step to the next argument would otherwise
        // go past the end.
        if (index + 1 == arguments.size()) {
            error = argument + " needs a value";
            return std::nullopt;
        }
        // Moves the index too, so the loop never sees the value as an option. Whatever comes next
        // counts as the value, even with dashes: "--tls-key --demo" names a key file "--demo" and
        // does not turn the demo on.
        const std::string& value = arguments[++index];
        // In this test and those like it the reader runs only when the name matches, and it stores
        // the value itself; the body is just the refusal. The limits in the messages are written
        // by hand and must follow the ones passed to the readers.
        if (argument == "--listen" && !readListen(value, options)) {
            error = "--listen needs HOST:PORT with a port from 0 to 65535, not " + value;
            return std::nullopt;
        }
        if (argument == "--threads" && !readCount(value, 1024, options.workerThreads)) {
            error = "--threads needs a number from 1 to 1024, not " + value;
            return std::nullopt;
        }
        if (argument == "--password-hashes" && !readCount(value, 256, options.passwordHashes)) {
            error = "--password-hashes needs a number from 1 to 256, not " + value;
            return std::nullopt;
        }
        if (argument == "--anonymous-per-minute" &&
            !readCount(value, 1'000'000, options.anonymousPerMinute)) {
            error = "--anonymous-per-minute needs a number from 1 to 1000000, not " + value;
            return std::nullopt;
        }
        if (argument == "--max-connections-per-peer" &&
            !readCount(value, 1'000'000, options.maxConnectionsPerPeer)) {
            error = "--max-connections-per-peer needs a number from 1 to 1000000, not " + value;
            return std::nullopt;
        }
        // Uses readAmount because 0 is a valid choice here.
        if (argument == "--answer-cache-mb" &&
            !readAmount(value, 1'048'576, options.answerCacheMegabytes)) {
            error = "--answer-cache-mb needs a number from 0 to 1048576, not " + value;
            return std::nullopt;
        }
        if (argument == "--trusted-proxy") {
            if (!isAddress(value)) {
                error = "--trusted-proxy needs an IPv4 or IPv6 address, not " + value;
                return std::nullopt;
            }
            // Kept as written: order and repeats stay, and two spellings of one IPv6 address are
            // two entries.
            options.trustedProxies.push_back(value);
        }
        if (argument == "--test-housekeeping" &&
            !readCount(value, 3'600'000, options.housekeepingMilliseconds)) {
            error = "--test-housekeeping needs milliseconds from 1 to 3600000, not " + value;
            return std::nullopt;
        }
        if (argument == "--test-timeouts" && !readTestTimeouts(value, options)) {
            error = "--test-timeouts needs HEADER,BODY,IDLE in milliseconds, not " + value;
            return std::nullopt;
        }
        if (argument == "--database") {
            // An empty location means "not given" after the loop, so letting it through would
            // quietly open the default database instead of the one the caller meant to name.
            if (value.empty()) {
                error = "--database needs a file path or a postgresql:// URI";
                return std::nullopt;
            }
            options.database = value;
        }
        if (argument == "--tls-cert") {
            options.tlsCertificateFile = value;
        }
        if (argument == "--tls-key") {
            options.tlsKeyFile = value;
        }
    }
    // True when exactly one of the two is set. It is checked after the loop because they may come
    // in either order; both empty is plain HTTP.
    if (options.tlsCertificateFile.empty() != options.tlsKeyFile.empty()) {
        error = "--tls-cert and --tls-key go together";
        return std::nullopt;
    }
    // With --help or --version the database stays empty, and the environment is not looked at.
    if (options.database.empty() && !options.help && !options.version) {
        options.database = defaultDatabasePath();
    }
    return options;
}

// Only builds the path; it neither creates the folder nor checks that it exists.
std::string defaultDatabasePath() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    std::string folder;
    // The null test must come first, as getenv gives null for an unset variable. An empty value
    // fails the slash test and is treated like an unset one.
    if (dataHome && dataHome[0] == '/') {
        folder = dataHome;
    } else {
        const char* home = std::getenv("HOME");
        // A string may not be built from a null pointer, hence the fallback to the current folder.
        // HOME=/home/ana gives /home/ana/.local/share/centro/centro.sqlite3, and no HOME gives
        // ./.local/share/centro/centro.sqlite3.
        folder = std::string(home ? home : ".") + "/.local/share";
    }
    return folder + "/centro/centro.sqlite3";
}

// The defaults and limits here are plain text, not taken from ServerOptions, so a change to an
// initialiser there or to a limit in parseServerOptions has to be repeated here.
std::string usageText() {
    return "Usage: centro-server [--config FILE] [--listen HOST:PORT]\n"
           "                     [--database PATH|postgresql://URI] [--demo]\n"
           "                     [--tls-cert FILE --tls-key FILE] [--threads N]\n"
           "                     [--password-hashes N] [--trust-user-header]\n"
           "                     [--anonymous-per-minute N] [--max-connections-per-peer N]\n"
           "                     [--trusted-proxy ADDR]... [--answer-cache-mb N]\n"
           "       centro-server backup [--database PATH] --to FILE\n"
           "       centro-server restore --from FILE [--database PATH]\n"
           "       centro-server --help | --version\n"
           "\n"
           "The REST backend of Centro.\n"
           "\n"
           "  --config FILE        read options from FILE first, one NAME = VALUE per line,\n"
           "                       named as here without the dashes; the command line wins\n"
           "                       (default: none; the service reads /etc/centro-server.conf)\n"
           "  --listen HOST:PORT   address to serve on (default 127.0.0.1:8080; port 0 picks\n"
           "                       a free port, printed once the server listens)\n"
           "  --database LOCATION  an SQLite file, or a PostgreSQL URI postgresql://...\n"
           "                       (default $XDG_DATA_HOME/centro/centro.sqlite3)\n"
           "  --demo               add, once, a demo manager with a centre, clients, fees,\n"
           "                       equipment, reservations and payments; its password is\n"
           "                       $CENTRO_DEMO_PASSWORD or, printed once, a random one\n"
           "                       (default: off)\n"
           "  --tls-cert FILE      PEM certificate chain to serve HTTPS with, beside\n"
           "                       --tls-key (default: none, plain HTTP)\n"
           "  --tls-key FILE       PEM private key of that certificate (default: none)\n"
           "  --threads N          worker threads that run the requests (default 32); waiting\n"
           "                       connections take none\n"
           "  --password-hashes N  password hashes that may run at once, each taking 64 MiB\n"
           "                       for a few tens of milliseconds; twice as many more wait,\n"
           "                       and beyond them a sign-in is answered 503 with Retry-After\n"
           "                       (default: the cores, at most 8)\n"
           "  --trust-user-header  let requests without an Authorization header act as the\n"
           "                       user their idUsuario header names, for clients without\n"
           "                       sessions; unsafe beyond loopback: anyone who knows a user\n"
           "                       id can then act as that user (default: off, every request\n"
           "                       needs the session its sign-in started)\n"
           "  --anonymous-per-minute N  requests without a session (user creation, credential\n"
           "                       creation, sign-in together) one address may make within a\n"
           "                       minute; beyond, 429 with Retry-After (default 20)\n"
           "  --max-connections-per-peer N  connections one address may hold open; beyond,\n"
           "                       a new one is closed at once (default 256; a trusted\n"
           "                       proxy's are not counted)\n"
           "  --trusted-proxy ADDR a proxy in front of the server (nginx), repeatable: from\n"
           "                       it, the caller is the last address of X-Forwarded-For\n"
           "                       (default: none, the caller is the connection's peer)\n"
           "  --answer-cache-mb N  memory in MiB for the list answers kept until the centre's\n"
           "                       data changes, plain and compressed; the least recently\n"
           "                       used goes first, 0 keeps none (default 64)\n"
           "  --help               show this text\n"
           "  --version            show the version\n"
           "  --test-timeouts H,B,I  for tests only: a request's header must arrive within H\n"
           "                       ms (408), its body within B ms (408), and an idle\n"
           "                       connection is closed after I ms (default 10000,30000,30000)\n"
           "  --test-housekeeping MS  for tests only: how often unfinished users (an hour\n"
           "                       without credentials) and ended sessions are removed\n"
           "                       (default 60000)\n"
           "\n"
           "backup copies a live SQLite database consistently into FILE while a server runs;\n"
           "restore replaces the database with the copy in FILE, and refuses while a server\n"
           "holds the database. Both take --database or --config as the server does.\n"
           "PostgreSQL databases are backed up with pg_dump.\n";
}

std::string versionText() { return std::string("centro-server ") + CENTRO_VERSION + "\n"; }
