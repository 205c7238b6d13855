// SPDX-License-Identifier: Apache-2.0
#include "server/CallsPerPeer.h"

#include <algorithm>

namespace {

// Every this many calls, the peers gone quiet are dropped, so that memory follows the peers of
// the last minute, not every address ever seen.
constexpr std::size_t forgetEvery = 1024;

}  // namespace

std::int64_t CallsPerPeer::call(std::string_view peer, Clock::time_point now) {
    const std::lock_guard lock(mutex_);
    if (++callsSinceForget_ >= forgetEvery) {
        callsSinceForget_ = 0;
        forgetQuiet(now);
    }
    Calls& calls = peers_[std::string(peer)];
    if (calls.times.size() < most_) {
        calls.times.push_back(now);
        return 0;
    }
    // Full: the entry at `next` is the oldest of the last `most_` calls.
    const Clock::time_point oldest = calls.times[calls.next];
    if (now - oldest < window) {
        const auto wait = std::chrono::ceil<std::chrono::seconds>(oldest + window - now);
        return std::max<std::int64_t>(1, wait.count());
    }
    calls.times[calls.next] = now;
    calls.next = (calls.next + 1) % most_;
    return 0;
}

void CallsPerPeer::forgetQuiet(Clock::time_point now) {
    std::erase_if(peers_, [&](const auto& entry) {
        const Calls& calls = entry.second;
        const std::size_t newest =
            calls.times.size() < most_ ? calls.times.size() - 1 : (calls.next + most_ - 1) % most_;
        return now - calls.times[newest] >= window;
    });
}
