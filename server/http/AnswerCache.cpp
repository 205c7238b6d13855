// SPDX-License-Identifier: Apache-2.0
#include "server/http/AnswerCache.h"

namespace {

// What a node of the list and of the index cost besides their texts, about.
constexpr std::size_t entryOverhead = 160;

}  // namespace

std::size_t KeptAnswer::bytes() const {
    std::size_t total = sizeof(KeptAnswer) + tag.size() + plain.size() + (gzip ? gzip->size() : 0);
    for (const auto& [name, value] : headers) total += name.size() + value.size() + 64;
    return total;
}

std::size_t AnswerCache::costOf(const Entry& entry) {
    return entryOverhead + entry.first.size() + entry.second->bytes();
}

std::shared_ptr<const KeptAnswer> AnswerCache::find(const std::string& key, std::string_view tag) {
    const std::lock_guard lock(mutex_);
    const auto found = byKey_.find(key);
    // Another tag counts as a miss; the stale entry stays until keep() replaces or evicts it.
    if (found == byKey_.end() || found->second->second->tag != tag) return nullptr;
    // Splicing relinks the node without moving it, so the iterators held in byKey_ stay valid.
    recent_.splice(recent_.begin(), recent_, found->second);
    return found->second->second;
}

void AnswerCache::keep(const std::string& key, std::shared_ptr<const KeptAnswer> answer) {
    const std::lock_guard lock(mutex_);
    if (const auto found = byKey_.find(key); found != byKey_.end()) drop(found->second);
    Entry entry{key, std::move(answer)};
    const std::size_t cost = costOf(entry);
    // This check lets the loop below end before the list is empty: with a budget of 1000, 900 held
    // and a cost of 300, the oldest entries go until at most 700 remain.
    if (cost > budget_) return;
    while (held_ + cost > budget_) drop(std::prev(recent_.end()));
    recent_.push_front(std::move(entry));
    // The index key is a view of the text in the list's node, so the node has to be in place
    // first.
    byKey_.emplace(recent_.front().first, recent_.begin());
    held_ += cost;
}

void AnswerCache::drop(std::list<Entry>::iterator entry) {
    held_ -= costOf(*entry);
    // Goes before the list erase, which destroys the text this key views.
    byKey_.erase(entry->first);
    recent_.erase(entry);
}

std::size_t AnswerCache::bytesHeld() const {
    const std::lock_guard lock(mutex_);
    return held_;
}

std::size_t AnswerCache::count() const {
    const std::lock_guard lock(mutex_);
    return recent_.size();
}
