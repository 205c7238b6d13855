// SPDX-License-Identifier: Apache-2.0
#pragma once
// One database connection per thread, opened on the thread's first use. The map is shared, the
// connections are not: each is used and dropped only by the thread it belongs to, and opening
// one (network or file work) happens outside the lock.

#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

template <class Connection>
class ThreadConnections {
public:
    // The calling thread's connection; open() makes it when there is none yet (an empty
    // pointer when it cannot, and then this gives nullptr too).
    template <class Open>
    Connection* get(Open&& open) {
        const std::thread::id thread = std::this_thread::get_id();
        {
            const std::lock_guard lock(mutex_);
            const auto found = connections_.find(thread);
            if (found != connections_.end()) {
                return found->second.get();
            }
        }
        std::unique_ptr<Connection> opened = open();
        if (!opened) {
            return nullptr;
        }
        const std::lock_guard lock(mutex_);
        auto& slot = connections_[thread];
        slot = std::move(opened);
        return slot.get();
    }

    // Closes the calling thread's connection; the next get() opens a new one.
    void drop() {
        std::unique_ptr<Connection> dropped;
        const std::lock_guard lock(mutex_);
        const auto found = connections_.find(std::this_thread::get_id());
        if (found != connections_.end()) {
            dropped = std::move(found->second);
            connections_.erase(found);
        }
    }

private:
    std::mutex mutex_;
    std::unordered_map<std::thread::id, std::unique_ptr<Connection>> connections_;
};
