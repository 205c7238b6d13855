// SPDX-License-Identifier: Apache-2.0
#pragma once
// A small closed-loop load generator on plain sockets: a number of keep-alive connections, each
// sending its next request as soon as the previous answer is in, for a fixed time. It parses no
// more of an answer than its status and length, so its own cost stays small beside the server's;
// that cost is measured (the threads' CPU time) so the server's share can be told apart.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

struct LoadResult {
    std::uint64_t requests = 0;
    std::uint64_t failures = 0;   // no answer, or a status other than the one expected
    double seconds = 0;           // wall time of the whole load
    double clientCpuSeconds = 0;  // CPU time of the generator's own threads
    double p50Milliseconds = 0;
    double p99Milliseconds = 0;
};

// request(n) gives the bytes of request number n (unique across connections), a whole
// HTTP/1.1 request with its headers and body.
using LoadRequest = std::function<std::string(std::uint64_t)>;

LoadResult runLoad(int port, int connections, std::chrono::milliseconds duration,
                   const LoadRequest& request, int expectedStatus = 200);

// "GET path HTTP/1.1" with a Host header and the extra header lines (each ending in \r\n).
std::string getRequest(const std::string& path, const std::string& extraHeaders = {});
// A POST or PUT of a JSON body.
std::string bodyRequest(const std::string& method, const std::string& path,
                        const std::string& extraHeaders, const std::string& body);

// One answer read whole from a new connection; its body, or empty when it failed.
std::string fetchBody(int port, const std::string& request);
// The value of one header of the answer to the request, from a new connection; empty when the
// answer did not come or has no such header.
std::string fetchHeader(int port, const std::string& request, const std::string& name);
