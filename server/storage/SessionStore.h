// SPDX-License-Identifier: Apache-2.0
#pragma once
// Sessions issued at sign-in, inside a transaction the caller holds. A session is known by the
// SHA-256 of its token only (see SessionToken.h), so the database never holds a token that
// could be replayed. Points in time are seconds since the Unix epoch.

#include <cstdint>
#include <optional>
#include <string>

#include "server/storage/Database.h"

struct SessionRow {
    std::int64_t userId = 0;
    std::int64_t lastUsed = 0;
    std::int64_t createdAt = 0;
};

class SessionStore {
public:
    static void create(SqlSession& sql, std::int64_t userId, const std::string& digest,
                       std::int64_t now);
    // Ends the user's sessions but the `kept` begun last.
    static void keepNewest(SqlSession& sql, std::int64_t userId, std::int64_t kept);
    static std::optional<SessionRow> find(SqlSession& sql, const std::string& digest);
    static void markUsed(SqlSession& sql, const std::string& digest, std::int64_t now);
    static void remove(SqlSession& sql, const std::string& digest);
    // Removes every session last used before `unusedSince` or begun before `begunBefore`.
    static void removeExpired(SqlSession& sql, std::int64_t unusedSince, std::int64_t begunBefore);
};
