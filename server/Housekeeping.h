// SPDX-License-Identifier: Apache-2.0
#pragma once
// The server's own timer for what is over without anyone asking: every interval, on a thread of
// its own, the unfinished users and the ended sessions are removed (see
// SessionRules::removeExpired), with a line on standard error when users went.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "server/SessionRules.h"

class Housekeeping {
public:
    Housekeeping(SessionRules& sessions, std::chrono::milliseconds interval);
    // Stops the timer and waits for a removal under way.
    ~Housekeeping();

    Housekeeping(const Housekeeping&) = delete;
    Housekeeping& operator=(const Housekeeping&) = delete;

private:
    void run();

    SessionRules& sessions_;
    const std::chrono::milliseconds interval_;
    std::mutex mutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
    std::thread thread_;
};
