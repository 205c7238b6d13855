// SPDX-License-Identifier: Apache-2.0
#include "server/storage/GroupCommit.h"

bool GroupCommit::run(const Body& body, const RunGroup& runGroup) {
    Write mine{&body};
    std::unique_lock lock(mutex_);
    waiting_.push_back(&mine);
    while (!mine.done) {
        if (running_) {
            finished_.wait(lock);
            continue;
        }
        // No group is running: this writer leads the next one, its own write included.
        running_ = true;
        const std::vector<Write*> group = std::move(waiting_);
        waiting_.clear();
        lock.unlock();
        runGroup(group);
        lock.lock();
        for (Write* write : group) {
            write->done = true;
        }
        running_ = false;
        finished_.notify_all();
    }
    return mine.ran;
}
