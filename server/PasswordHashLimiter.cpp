// SPDX-License-Identifier: Apache-2.0
#include "server/PasswordHashLimiter.h"

#include <algorithm>
#include <thread>

// Counts running and waiting hashes under one mutex and lets a caller in, queues it or turns it
// away. acquire() hands out a Slot whose destructor calls release(), which wakes one waiter. The
// limit is at least 1, since with 0 each waiter would wait for ever.
PasswordHashLimiter::PasswordHashLimiter(std::size_t running, std::size_t waiting)
    : runningLimit_(std::max<std::size_t>(running, 1)), waitingLimit_(waiting) {}

PasswordHashLimiter& PasswordHashLimiter::shared() {
    static PasswordHashLimiter limiter = [] {
        // hardware_concurrency() may return 0 when the count is unknown. Four cores give 4 running
        // and 8 waiting; sixteen give 8 and 16.
        const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
        const std::size_t running = std::min<std::size_t>(8, cores);
        return PasswordHashLimiter(running, 2 * running);
    }();
    return limiter;
}

void PasswordHashLimiter::resize(std::size_t running) {
    {
        const std::lock_guard lock(mutex_);
        runningLimit_ = std::max<std::size_t>(running, 1);
        waitingLimit_ = 2 * runningLimit_;
    }
    // A higher limit can free several places at once, so all waiters check again.
    freed_.notify_all();
}

std::optional<PasswordHashLimiter::Slot> PasswordHashLimiter::acquire() {
    std::unique_lock lock(mutex_);
    if (running_ >= runningLimit_) {
        if (waiting_ >= waitingLimit_) {
            return std::nullopt;
        }
        ++waiting_;
        freed_.wait(lock, [this] { return running_ < runningLimit_; });
        --waiting_;
    }
    ++running_;
    return Slot(*this);
}

void PasswordHashLimiter::release() {
    {
        const std::lock_guard lock(mutex_);
        --running_;
    }
    freed_.notify_one();
}

PasswordHashLimiter::Slot::~Slot() {
    if (limiter_) {
        limiter_->release();
    }
}
