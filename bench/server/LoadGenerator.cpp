// SPDX-License-Identifier: Apache-2.0
#include "bench/server/LoadGenerator.h"

#include <algorithm>
#include <atomic>
#include <ctime>
#include <latch>
#include <thread>
#include <vector>

#include "tests/server/support/RawConnection.h"

namespace {

using Clock = std::chrono::steady_clock;

// The clock covers only the calling thread, so each worker must read it itself, before and after
// its loop; the difference is that worker's own CPU time.
double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace

LoadResult runLoad(int port, int connections, std::chrono::milliseconds duration,
                   const LoadRequest& request, int expectedStatus) {
    std::atomic<std::uint64_t> counter{0};
    std::atomic<std::uint64_t> failures{0};
    // Sized before any thread starts and never resized while they run, so each worker can write
    // its own slot here and in cpu without a lock.
    std::vector<std::vector<double>> latencies(static_cast<std::size_t>(connections));
    std::vector<double> cpu(static_cast<std::size_t>(connections));
    // The extra count is for the calling thread, which arrives only after setting end. No worker
    // passes the latch earlier, so end needs no atomic although every worker reads it.
    std::latch ready(connections + 1);
    Clock::time_point end;
    std::vector<std::thread> threads;
    for (int index = 0; index < connections; ++index) {
        threads.emplace_back([&, index] {
            RawConnection connection(port);
            std::vector<double>& mine = latencies[static_cast<std::size_t>(index)];
            mine.reserve(1 << 16);
            ready.arrive_and_wait();
            const double cpuStart = threadCpuSeconds();
            // The deadline is checked only before sending. A request under way at the deadline is
            // still finished and counted, which is why the elapsed time is taken after the joins
            // and not from duration.
            while (Clock::now() < end) {
                const std::string bytes = request(counter++);
                const auto sent = Clock::now();
                const int status = connection.exchange(bytes, nullptr);
                const auto received = Clock::now();
                if (status != expectedStatus) {
                    ++failures;
                }
                // Failed exchanges are recorded too, so they count in requests and in the
                // percentiles as well as in failures.
                mine.push_back(std::chrono::duration<double, std::milli>(received - sent).count());
            }
            cpu[static_cast<std::size_t>(index)] = threadCpuSeconds() - cpuStart;
        });
    }
    const auto start = Clock::now();
    end = start + duration;
    ready.arrive_and_wait();
    for (std::thread& thread : threads) {
        thread.join();
    }
    const auto finished = Clock::now();

    std::vector<double> all;
    for (const auto& mine : latencies) {
        all.insert(all.end(), mine.begin(), mine.end());
    }
    LoadResult result;
    result.requests = all.size();
    result.failures = failures;
    result.seconds = std::chrono::duration<double>(finished - start).count();
    for (const double seconds : cpu) {
        result.clientCpuSeconds += seconds;
    }
    // With no samples, size() - 1 would wrap around; the percentiles then stay 0.
    if (!all.empty()) {
        const auto at = [&](double fraction) {
            // The rank is rounded down: with 200 samples, 0.99 * 199 = 197.01 picks index 197.
            const auto index =
                static_cast<std::size_t>(fraction * static_cast<double>(all.size() - 1));
            // Only the element at index is put in its sorted place. The second call may start from
            // the order the first left, since the values are the same.
            std::nth_element(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(index),
                             all.end());
            return all[index];
        };
        result.p50Milliseconds = at(0.50);
        result.p99Milliseconds = at(0.99);
    }
    return result;
}

std::string getRequest(const std::string& path, const std::string& extraHeaders) {
    return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extraHeaders + "\r\n";
}

std::string bodyRequest(const std::string& method, const std::string& path,
                        const std::string& extraHeaders, const std::string& body) {
    // The length is in bytes, not characters: an "ñ" in UTF-8 counts as two.
    return method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extraHeaders +
           "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\n\r\n" + body;
}

std::string fetchBody(int port, const std::string& request) {
    RawConnection connection(port);
    std::string body;
    return connection.exchange(request, &body) == 200 ? body : std::string();
}

std::string fetchHeader(int port, const std::string& request, const std::string& name) {
    RawConnection connection(port);
    if (!connection.send(request)) return {};
    const RawConnection::Answer answer = connection.read(std::chrono::seconds(10));
    // The leading line break ties the name to the start of a line, so "Tag" does not match inside
    // "ETag". The match is case-sensitive and expects one space after the colon.
    const std::string line = "\r\n" + name + ": ";
    const std::size_t at = answer.header.find(line);
    if (at == std::string::npos) return {};
    const std::size_t start = at + line.size();
    return answer.header.substr(start, answer.header.find("\r\n", start) - start);
}
