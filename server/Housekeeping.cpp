// SPDX-License-Identifier: Apache-2.0
#include "server/Housekeeping.h"

#include <cstdio>

// Calls removeExpired after each interval on a thread the constructor starts, until the destructor
// sets stopping_ under the mutex, wakes the wait and joins. The thread is the last member
// declared, so the others exist before it runs.
Housekeeping::Housekeeping(SessionRules& sessions, std::chrono::milliseconds interval)
    : sessions_(sessions), interval_(interval), thread_([this] { run(); }) {}

Housekeeping::~Housekeeping() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stopped_.notify_all();
    thread_.join();
}

void Housekeeping::run() {
    std::unique_lock lock(mutex_);
    while (!stopped_.wait_for(lock, interval_, [this] { return stopping_; })) {
        // Released during the removal, so that the destructor can set stopping_ meanwhile; the
        // next wait sees it at once.
        lock.unlock();
        if (const std::size_t removed = sessions_.removeExpired()) {
            std::fprintf(stderr, "removed %zu unfinished user%s\n", removed,
                         removed == 1 ? "" : "s");
            std::fflush(stderr);
        }
        lock.lock();
    }
}
