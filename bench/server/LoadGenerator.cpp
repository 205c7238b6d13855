#include "bench/server/LoadGenerator.h"

#include <algorithm>
#include <atomic>
#include <latch>
#include <thread>
#include <vector>

LoadResult runLoad(int port, int connections, std::chrono::milliseconds duration,
                   const LoadRequest& request) {
    using Clock = std::chrono::steady_clock;
    std::atomic<std::uint64_t> counter{0};
    std::atomic<std::uint64_t> failures{0};
    std::vector<std::vector<double>> latencies(static_cast<std::size_t>(connections));
    std::latch ready(connections + 1);
    Clock::time_point start;
    Clock::time_point end;
    std::vector<std::thread> threads;
    for (int connection = 0; connection < connections; ++connection) {
        threads.emplace_back([&, connection] {
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            std::vector<double>& mine = latencies[static_cast<std::size_t>(connection)];
            mine.reserve(1 << 16);
            ready.arrive_and_wait();
            while (Clock::now() < end) {
                const auto sent = Clock::now();
                const httplib::Result answer = request(client, counter++);
                const auto received = Clock::now();
                if (!answer || answer->status != 200) {
                    ++failures;
                }
                mine.push_back(std::chrono::duration<double, std::milli>(received - sent).count());
            }
        });
    }
    start = Clock::now();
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
    if (!all.empty()) {
        const auto at = [&](double fraction) {
            const auto index =
                static_cast<std::size_t>(fraction * static_cast<double>(all.size() - 1));
            std::nth_element(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(index),
                             all.end());
            return all[index];
        };
        result.p50Milliseconds = at(0.50);
        result.p99Milliseconds = at(0.99);
    }
    return result;
}
