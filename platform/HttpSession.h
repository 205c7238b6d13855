// SPDX-License-Identifier: Apache-2.0
#pragma once
// The one process-wide HTTP(S) session. It owns a thread that drives libcurl (one multi handle,
// so connections are kept alive and reused between exchanges) and calls each request's
// completion on that thread, never on the caller's. libcurl is loaded with the session, from the
// module libcentro-http.so (HttpEngine.h).

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class HttpEngine;

struct HttpHeader {
    std::string name;
    std::string value;

    bool operator==(const HttpHeader&) const = default;
};

struct HttpRequest {
    std::string url;
    std::string method = "GET";  // "GET", "POST", "PUT", ...
    // Sent in this order, each as given; nothing else is added. An answer compressed as a
    // given Accept-Encoding asked for is decoded.
    std::vector<HttpHeader> headers;
    std::string body;  // sent for every method but GET
    // The exchange fails when it has not ended this long after it was started (connecting
    // included), however the answer comes: a backend that drips its answer cannot hold the caller
    // any longer than one that sends nothing.
    std::chrono::milliseconds timeout{std::chrono::seconds(30)};
    // How long the session waits before it starts the exchange (the timeout counts from then);
    // the session's thread goes on with the other exchanges meanwhile.
    std::chrono::milliseconds delay{0};
};

struct HttpResponse {
    long status = 0;
    // What arrived. The string has room for at least spareRoom more bytes, so that a JSON reader
    // can pad it in place without copying it.
    std::string body;
    static constexpr std::size_t spareRoom = 64;
    // The answer's header lines, in the order received.
    std::vector<HttpHeader> headers;

    // The value of the first header of this name (names compare without case).
    std::optional<std::string_view> header(std::string_view name) const {
        for (const HttpHeader& line : headers) {
            if (line.name.size() == name.size() &&
                std::equal(name.begin(), name.end(), line.name.begin(), [](char a, char b) {
                    const auto lower = [](char c) {
                        return c >= 'A' && c <= 'Z' ? char(c + 32) : c;
                    };
                    return lower(a) == lower(b);
                }))
                return line.value;
        }
        return std::nullopt;
    }

    // How the session adds what arrives to a body: keeping spareRoom free behind it and, when it
    // grows, taking the announced length (a Content-Length up to 64 MiB, 0 for none) or twice
    // the room, so that a big body is neither copied over and over nor once more to pad it.
    static void append(std::string& body, std::string_view arrived, std::size_t announcedLength) {
        const std::size_t needed = body.size() + arrived.size() + spareRoom;
        if (needed > body.capacity()) {
            std::size_t room = std::max(needed, 2 * body.capacity());
            // Address space only: the kernel fills it as the body arrives.
            if (body.empty() && announcedLength <= (std::size_t{64} << 20))
                room = std::max(room, announcedLength + spareRoom);
            body.reserve(room);
        }
        body.append(arrived);
    }
};

class HttpSession {
public:
    // Called exactly once per request, on the session's thread: with the status and body of the
    // answer, or with nothing when no HTTP answer arrived (no connection, timeout, broken reply).
    using Completion = std::function<void(std::optional<HttpResponse> response)>;

    // The session of this process, created on first use, stopped at process exit.
    static HttpSession& shared();

    // Queues the request and returns at once. Peer verification is always on; the environment
    // variable CENTRO_BACKEND_CA may name an extra CA bundle, trusted besides the system's.
    // Once the session is shutting down, or when its module could not be loaded, the completion
    // runs at once, without a response.
    void start(HttpRequest request, Completion completion);

    HttpSession(const HttpSession&) = delete;
    HttpSession& operator=(const HttpSession&) = delete;
    ~HttpSession();

private:
    HttpSession();
    std::unique_ptr<HttpEngine> engine;
};
