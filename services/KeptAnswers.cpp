// SPDX-License-Identifier: Apache-2.0
#include "services/KeptAnswers.h"

#include <map>
#include <mutex>

namespace {

using KeptAnswers::Answer;

// Caches answers by path for a single owner, within a byte budget. Finding and keeping both switch
// the cache to the calling owner first, which empties it when the owner changes. One mutex guards
// all the state, and a use counter orders the entries for eviction. Answers are shared and
// constant, so one already handed out outlives its eviction.
struct Entry {
    std::shared_ptr<const Answer> answer;
    std::uint64_t lastUse = 0;
};

std::mutex mutex;
std::string keptOwner;                // guarded by mutex
std::map<std::string, Entry> byPath;  // guarded by mutex
std::size_t held = 0;                 // guarded by mutex
std::uint64_t uses = 0;               // guarded by mutex

// The same sum is added on keeping and subtracted on removal, so it must depend only on what the
// entry stores: a path of 20 bytes, a tag of 10 and a body of 1000 cost 1030.
std::size_t costOf(const std::string& path, const Answer& answer) {
    return path.size() + answer.tag.size() + answer.body.size();
}

// Needs the mutex held by the caller, as ownedBy() does; std::mutex cannot be locked twice by one
// thread.
void dropLocked() {
    byPath.clear();
    held = 0;
}

// Makes the owner the one whose answers are kept, dropping another's.
void ownedBy(const std::string& owner) {
    if (owner == keptOwner) return;
    dropLocked();
    keptOwner = owner;
}

}  // namespace

namespace KeptAnswers {

std::shared_ptr<const Answer> find(const std::string& owner, const std::string& path) {
    const std::lock_guard lock(mutex);
    ownedBy(owner);
    const auto found = byPath.find(path);
    if (found == byPath.end()) return nullptr;
    found->second.lastUse = ++uses;
    return found->second.answer;
}

void keep(const std::string& owner, const std::string& path, Answer answer) {
    const std::lock_guard lock(mutex);
    ownedBy(owner);
    // The old answer goes before the size check, so a replacement too big to keep does not leave
    // an outdated one behind.
    if (const auto found = byPath.find(path); found != byPath.end()) {
        held -= costOf(path, *found->second.answer);
        byPath.erase(found);
    }
    const std::size_t cost = costOf(path, answer);
    if (cost > budget) return;
    // Ends before the map runs empty under it: with no entries held is 0, and the cost alone fits
    // the budget. Each round scans every entry for the smallest lastUse.
    while (held + cost > budget) {
        auto oldest = byPath.begin();
        for (auto entry = byPath.begin(); entry != byPath.end(); ++entry) {
            if (entry->second.lastUse < oldest->second.lastUse) oldest = entry;
        }
        held -= costOf(oldest->first, *oldest->second.answer);
        byPath.erase(oldest);
    }
    byPath[path] = {std::make_shared<const Answer>(std::move(answer)), ++uses};
    held += cost;
}

void dropAll() {
    const std::lock_guard lock(mutex);
    dropLocked();
    keptOwner.clear();
}

std::size_t count() {
    const std::lock_guard lock(mutex);
    return byPath.size();
}

}  // namespace KeptAnswers
