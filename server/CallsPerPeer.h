// SPDX-License-Identifier: Apache-2.0
#pragma once
// How often one peer address may call without a session (user creation, credential creation,
// sign-in together): at most `most` calls within any minute; the next waits until the oldest of
// them is a minute old. Kept in memory, the times of each address's last `most` calls, and
// forgotten once a minute has passed; safe from any thread.

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CallsPerPeer {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::seconds window{60};

    explicit CallsPerPeer(std::size_t most) : most_(most) {}

    // Counts a call of the peer at `now`: 0 when it may go on, else the seconds to wait (at
    // least 1), the call not counted.
    std::int64_t call(std::string_view peer, Clock::time_point now = Clock::now());

private:
    // The times of a peer's last calls, oldest first once full: a ring of `most_` entries.
    struct Calls {
        std::vector<Clock::time_point> times;
        std::size_t next = 0;
    };

    // Drops the peers whose last call is more than a minute old.
    void forgetQuiet(Clock::time_point now);

    const std::size_t most_;
    std::mutex mutex_;
    std::unordered_map<std::string, Calls> peers_;
    std::size_t callsSinceForget_ = 0;
};
