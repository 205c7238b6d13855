// SPDX-License-Identifier: Apache-2.0
// centro-server: serves the Centro application's backend operations over HTTP(S).

#include <pthread.h>
#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "server/ConfigFile.h"
#include "server/DatabaseCommands.h"
#include "server/DemoData.h"
#include "server/Housekeeping.h"
#include "server/PasswordHashLimiter.h"
#include "server/ServerOperations.h"
#include "server/ServerOptions.h"
#include "server/http/AnswerCache.h"
#include "server/http/ApiRoutes.h"
#include "server/http/BeastFrontEnd.h"
#include "server/storage/OpenDatabase.h"

namespace {

// SIGINT and SIGTERM are taken by one thread, which stops the server; every other thread,
// the workers included, starts with them blocked.
sigset_t stopSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    return signals;
}

}  // namespace

int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);  // a peer that went away is an error result, not an exit

    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (!arguments.empty() && isDatabaseCommand(arguments.front())) {
        return runDatabaseCommand(arguments);
    }
    std::string error;
    const std::optional<ServerOptions> options = parseServerCommandLine(arguments, error);
    if (!options) {
        std::cerr << "centro-server: " << error << "\n\n" << usageText();
        return 2;
    }
    if (options->help) {
        std::cout << usageText();
        return 0;
    }
    if (options->version) {
        std::cout << versionText();
        return 0;
    }

    if (options->passwordHashes > 0) {
        PasswordHashLimiter::shared().resize(static_cast<std::size_t>(options->passwordHashes));
    }
    const std::unique_ptr<Database> database = openDatabase(options->database, error);
    if (!database) {
        std::cerr << "centro-server: " << error << '\n';
        return 1;
    }
    if (options->demo) {
        std::string report;
        const bool added = addDemoData(*database, report);
        (added ? std::cout : std::cerr) << report << std::flush;
        if (!added) {
            return 1;
        }
    }

    FrontEndSettings settings;
    settings.workerThreads = options->workerThreads;
    settings.tlsCertificateFile = options->tlsCertificateFile;
    settings.tlsKeyFile = options->tlsKeyFile;
    if (options->testTimeouts) {
        const auto [header, body, idle] = *options->testTimeouts;
        settings.limits.headerTime = std::chrono::milliseconds(header);
        settings.limits.bodyTime = std::chrono::milliseconds(body);
        settings.limits.idleTime = std::chrono::milliseconds(idle);
    }
    settings.limits.connectionsPerPeer = static_cast<std::size_t>(options->maxConnectionsPerPeer);
    settings.trustedProxies = options->trustedProxies;
    ServerOperations operations(*database);
    CallsPerPeer callers(static_cast<std::size_t>(options->anonymousPerMinute));
    AnswerCache answers(static_cast<std::size_t>(options->answerCacheMegabytes) << 20);
    Router router;
    addApiRoutes(router, operations, {options->trustUserHeader, &callers, &answers});
    const std::unique_ptr<BeastFrontEnd> frontEnd = BeastFrontEnd::make(
        settings, [&router](const ServerRequest& request) { return router.dispatch(request); },
        error, [&router](const ServerRequest& request) { return router.admit(request); });
    if (!frontEnd) {
        std::cerr << "centro-server: " << error << '\n';
        return 1;
    }

    const sigset_t signals = stopSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    const Housekeeping housekeeping(operations.sessions(),
                                    std::chrono::milliseconds(options->housekeepingMilliseconds));

    const int port = frontEnd->bind(options->host, options->port);
    if (port < 0) {
        std::cerr << "centro-server: cannot listen on " << options->host << ':' << options->port
                  << '\n';
        return 1;
    }
    // At the signal the server takes no new connection and closes the idle ones; serve()
    // returns once the requests under way are answered.
    std::thread stopper([&] {
        int signal = 0;
        sigwait(&signals, &signal);
        frontEnd->stop();
    });
    std::cout << "listening on " << options->host << ':' << port;
    if (options->trustUserHeader) {
        // No colon after the port: readers take the port from the last one.
        std::cout << ", trusting the idUsuario header alone for requests without a session"
                     " token (--trust-user-header), unsafe beyond loopback";
    }
    std::cout << std::endl;

    const bool served = frontEnd->serve();
    // Wakes the stopper when serving ended by itself.
    ::kill(::getpid(), SIGTERM);
    stopper.join();
    return served ? 0 : 1;
}
