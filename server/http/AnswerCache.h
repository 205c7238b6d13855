// SPDX-License-Identifier: Apache-2.0
#pragma once
// The list answers kept in memory: one per manager and path, with the ETag it was made under,
// its bytes as the uncached path writes them and, when long enough to go compressed, those
// bytes compressed once. Within a budget of bytes: the answer used least recently goes first.
// An answer made under another tag (a later version of the data, another day) replaces the
// one kept. Safe to use from any thread.

#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "server/http/AnswerBody.h"

struct KeptAnswer {
    std::string tag;                                           // the strong ETag, quoted
    AnswerBody plain;                                          // the 200 body
    std::vector<std::pair<std::string, std::string>> headers;  // the route's own
    std::optional<AnswerBody> gzip;  // the body gzip-compressed, when it goes compressed

    // What holding it costs, its key aside.
    std::size_t bytes() const;
};

class AnswerCache {
public:
    // 0 keeps nothing.
    explicit AnswerCache(std::size_t budgetBytes) : budget_(budgetBytes) {}

    std::size_t budget() const { return budget_; }

    // The answer kept under the key, when it was made under this tag; it becomes the most
    // recently used.
    std::shared_ptr<const KeptAnswer> find(const std::string& key, std::string_view tag);

    // Keeps the answer under the key, in place of the one kept there, and lets the least
    // recently used go until the whole is within the budget. One bigger than the budget is not
    // kept.
    void keep(const std::string& key, std::shared_ptr<const KeptAnswer> answer);

    // What the kept answers and their keys cost now.
    std::size_t bytesHeld() const;
    std::size_t count() const;

private:
    using Entry = std::pair<std::string, std::shared_ptr<const KeptAnswer>>;
    static std::size_t costOf(const Entry& entry);
    void drop(std::list<Entry>::iterator entry);

    const std::size_t budget_;
    mutable std::mutex mutex_;
    std::list<Entry> recent_;  // the most recently used first
    std::unordered_map<std::string_view, std::list<Entry>::iterator> byKey_;
    std::size_t held_ = 0;
};
