// SPDX-License-Identifier: Apache-2.0
#pragma once
// Write transactions that arrive while one is committing wait for it, then go together into the
// next one: the first of them in line runs them all, one after another, and commits once. So a
// disk's sync, the slow part of a durable commit, is shared by as many writes as were waiting
// for it; no write is answered before the commit that holds it has reached the disk.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <span>
#include <vector>

class SqlSession;

class GroupCommit {
public:
    using Body = std::function<bool(SqlSession&)>;

    // One write of a group: its body, and whether it ran to its end (committed or, when the
    // body returned false, rolled back alone) rather than failing in the engine.
    struct Write {
        const Body* body = nullptr;
        bool ran = false;
        bool done = false;
    };
    // Runs a group in one transaction on the calling thread, setting each write's ran.
    using RunGroup = std::function<void(std::span<Write* const> writes)>;

    // Runs body in the next group, run by whichever waiting writer leads it; its ran.
    bool run(const Body& body, const RunGroup& runGroup);

private:
    std::mutex mutex_;
    std::condition_variable finished_;
    std::vector<Write*> waiting_;
    bool running_ = false;
};
