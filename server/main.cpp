// centro-server: serves the Centro application's backend operations over HTTP(S).

#include <pthread.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <iostream>
#include <thread>

#include "server/ConfigFile.h"
#include "server/DatabaseCommands.h"
#include "server/DemoData.h"
#include "server/ServerOperations.h"
#include "server/ServerOptions.h"
#include "server/http/ApiRoutes.h"
#include "server/http/HttpFrontEnd.h"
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
    const std::unique_ptr<HttpFrontEnd> frontEnd = HttpFrontEnd::make(settings, error);
    if (!frontEnd) {
        std::cerr << "centro-server: " << error << '\n';
        return 1;
    }
    ServerOperations operations(*database);
    Router router;
    addApiRoutes(router, operations);
    frontEnd->dispatchTo(router);

    const sigset_t signals = stopSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    const int port = frontEnd->bind(options->host, options->port);
    if (port < 0) {
        std::cerr << "centro-server: cannot listen on " << options->host << ':' << options->port
                  << '\n';
        return 1;
    }
    std::promise<void> servingEnded;
    std::thread stopper([&, ended = servingEnded.get_future()] {
        int signal = 0;
        sigwait(&signals, &signal);
        frontEnd->stop();
        // Idle keep-alive connections would hold the workers for their whole idle timeout:
        // once the requests under way are answered, there is nothing left to wait for.
        if (ended.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
            frontEnd->waitUntilIdle(std::chrono::seconds(30));
            std::fflush(nullptr);
            std::_Exit(0);
        }
    });
    std::cout << "listening on " << options->host << ':' << port << std::endl;

    const bool served = frontEnd->serve();
    servingEnded.set_value();
    // Wakes the stopper when serving ended by itself.
    ::kill(::getpid(), SIGTERM);
    stopper.join();
    return served ? 0 : 1;
}
