#pragma once
// The HTTP side of centro-server over cpp-httplib: a fixed pool of worker threads (each
// keep-alive connection holds one while it is open), a 1 MiB limit on bodies, JSON error
// bodies for every refusal, one log line per request, plain HTTP or TLS. Every request is
// handed to the router as a plain request; its answer is written back.

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

#include <httplib.h>

#include "server/http/Router.h"

struct FrontEndSettings {
    int workerThreads = 32;
    std::string tlsCertificateFile;  // both empty for plain HTTP
    std::string tlsKeyFile;
    std::FILE* log = stderr;  // nullptr: no request log
};

class HttpFrontEnd {
public:
    static constexpr std::size_t maximumBodyBytes = 1024 * 1024;

    // Empty pointer, with the reason in error, when the TLS files cannot be used.
    static std::unique_ptr<HttpFrontEnd> make(const FrontEndSettings& settings, std::string& error);
    ~HttpFrontEnd();

    // Hands every request to the router, which must outlive the serving.
    void dispatchTo(const Router& router);

    // Binds host:port (port 0 picks a free port) and returns the port bound, or -1.
    int bind(const std::string& host, int port);
    // Serves until stop(); false when the server could not run.
    bool serve();
    // From any thread. Stops taking connections; connections kept alive hold their worker
    // until their idle timeout, so serve() may return only that much later.
    void stop();
    // Waits until no request is being served, for at most limit; true when none is.
    bool waitUntilIdle(std::chrono::milliseconds limit);

private:
    explicit HttpFrontEnd(std::unique_ptr<httplib::Server> http);
    void configure(const FrontEndSettings& settings);

    void requestStarted();
    void requestEnded();

    std::unique_ptr<httplib::Server> http_;
    std::mutex activeMutex_;
    std::condition_variable idle_;
    int active_ = 0;
};
