// SPDX-License-Identifier: Apache-2.0
#pragma once
// The HTTP side of centro-server over Boost.Beast: a few I/O threads accept, read and write on
// every connection asynchronously, and a fixed pool of worker threads runs the handler, one
// request each, so a connection that is idle, slow or sending more than it may costs no worker.
// Every refusal (limits, unreadable requests) has its status and a JSON error; one log line per
// answer; plain HTTP or TLS.

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server/http/HttpLimits.h"
#include "server/http/ServerExchange.h"

// Gives the answer to one request; called on a worker thread, several at once.
using RequestHandler = std::function<ServerAnswer(const ServerRequest&)>;
// For a request that asks for "100 Continue" before it sends its body: given the request
// without its body, the refusal to answer with at once, or nothing to let the body come.
// Called on a worker thread.
using RequestAdmission = std::function<std::optional<ServerAnswer>(const ServerRequest&)>;

struct FrontEndSettings {
    int workerThreads = 32;
    int ioThreads = 0;               // 0: up to 4, fewer on a machine with fewer cores
    std::string tlsCertificateFile;  // both empty for plain HTTP
    std::string tlsKeyFile;
    std::FILE* log = stderr;  // nullptr: no request log
    HttpLimits limits;
    // Peers whose X-Forwarded-For names the caller, and whose connections are not counted
    // against the limit per peer (see ProxyTrust).
    std::vector<std::string> trustedProxies;
};

class BeastFrontEnd {
public:
    // Empty pointer, with the reason in error, when the TLS files cannot be used.
    static std::unique_ptr<BeastFrontEnd> make(const FrontEndSettings& settings,
                                               RequestHandler handler, std::string& error,
                                               RequestAdmission admit = {});
    ~BeastFrontEnd();
    BeastFrontEnd(const BeastFrontEnd&) = delete;
    BeastFrontEnd& operator=(const BeastFrontEnd&) = delete;

    // Binds host:port (port 0 picks a free port) and returns the port bound, or -1.
    int bind(const std::string& host, int port);
    // Serves until stop() and until the connections still open then have ended; the threads
    // are started here, so they take the caller's signal mask.
    bool serve();
    // From any thread: takes no new connection, closes the idle ones, and lets the requests
    // under way be answered, each on a connection closed after its answer.
    void stop();

    // Connections open at this moment.
    std::size_t openConnections() const;

    struct Engine;

private:
    explicit BeastFrontEnd(std::unique_ptr<Engine> engine);
    std::unique_ptr<Engine> engine_;
};
