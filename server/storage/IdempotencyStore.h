// SPDX-License-Identifier: Apache-2.0
#pragma once
// The idempotency keys of each user, inside a transaction the caller holds: a key is reserved
// by the request that first inserts it, and holds that request's method, path and body digest,
// then its answer once it has one. Points in time are seconds since the Unix epoch.

#include <cstdint>
#include <optional>
#include <string>

#include "server/storage/Database.h"

// What a key holds; no status while its first request is still running.
struct KeyRow {
    std::string method;
    std::string path;
    std::string bodyDigest;
    std::optional<int> status;
    std::string answer;
};

class IdempotencyStore {
public:
    // Inserts the key as running unless the user holds it already: whether it was inserted.
    // Two requests at once, on any server, both try and one wins.
    static bool reserve(SqlSession& sql, std::int64_t userId, const std::string& key,
                        const KeyRow& request, std::int64_t now);
    // The key as held, if it is.
    static std::optional<KeyRow> find(SqlSession& sql, std::int64_t userId, const std::string& key);
    static void keepAnswer(SqlSession& sql, std::int64_t userId, const std::string& key, int status,
                           const std::string& answer);
    static void remove(SqlSession& sql, std::int64_t userId, const std::string& key);
    // Removes the user's key when it was made before `expiredBefore`, or is still running and was
    // made before `abandonedBefore`.
    static void removeIfOver(SqlSession& sql, std::int64_t userId, const std::string& key,
                             std::int64_t expiredBefore, std::int64_t abandonedBefore);
    // Removes at most `limit` of the keys made before `cutoff`, the oldest first.
    static void removeMadeBefore(SqlSession& sql, std::int64_t cutoff, std::int64_t limit);
};
