// SPDX-License-Identifier: Apache-2.0
#pragma once
// What one connection may take of the server, whatever the framing of its requests. Past a
// limit the request is refused with its status and a JSON error, and nothing of it is kept.

#include <chrono>
#include <cstddef>
#include <string_view>

struct HttpLimits {
    std::size_t headerBytes = 16 * 1024;             // request line and header lines together (431)
    std::size_t headerLines = 100;                   // (431)
    std::size_t bodyBytes = 1024 * 1024;             // counted as it arrives, chunked or not (413)
    std::size_t importBodyBytes = 16 * 1024 * 1024;  // the same for an import of clients
    std::chrono::milliseconds headerTime{10'000};    // from a request's first byte (408)
    std::chrono::milliseconds bodyTime{30'000};      // from the end of its header (408)
    std::chrono::milliseconds idleTime{30'000};      // a kept-alive connection is closed after
    std::size_t connections = 10'000;      // open at once; beyond, a new one is accepted and closed
    std::size_t connectionsPerPeer = 256;  // from one address, a trusted proxy's not counted
};

// The body limit of a request, known from its request line: an import of clients takes
// importBodyBytes, every other request bodyBytes.
std::size_t bodyLimitOf(const HttpLimits& limits, std::string_view method, std::string_view path);
