#pragma once
// A small closed-loop load generator: a number of keep-alive connections, each sending its
// next request as soon as the previous answer is in, for a fixed time.

#include <chrono>
#include <cstdint>
#include <functional>

#include <httplib.h>

struct LoadResult {
    std::uint64_t requests = 0;
    std::uint64_t failures = 0;  // no answer, or a status other than 200
    double seconds = 0;
    double p50Milliseconds = 0;
    double p99Milliseconds = 0;
};

// request(client, n) sends request number n (unique across connections) on that connection.
using LoadRequest = std::function<httplib::Result(httplib::Client&, std::uint64_t)>;

LoadResult runLoad(int port, int connections, std::chrono::milliseconds duration,
                   const LoadRequest& request);
