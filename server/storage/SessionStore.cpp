// SPDX-License-Identifier: Apache-2.0
#include "server/storage/SessionStore.h"

void SessionStore::create(SqlSession& sql, std::int64_t userId, const std::string& digest,
                          std::int64_t now) {
    sql.query(
        "INSERT INTO sessions (token_hash, user_id, created_at, last_used) VALUES ($1, $2, $3, $3)",
        {digest, userId, now});
}

std::optional<SessionRow> SessionStore::find(SqlSession& sql, const std::string& digest) {
    const SqlRows rows =
        sql.query("SELECT user_id, last_used FROM sessions WHERE token_hash = $1", {digest});
    if (rows.empty()) {
        return std::nullopt;
    }
    return SessionRow{rows.front().integer(0), rows.front().integer(1)};
}

void SessionStore::markUsed(SqlSession& sql, const std::string& digest, std::int64_t now) {
    sql.query("UPDATE sessions SET last_used = $2 WHERE token_hash = $1 AND last_used < $2",
              {digest, now});
}

void SessionStore::remove(SqlSession& sql, const std::string& digest) {
    sql.query("DELETE FROM sessions WHERE token_hash = $1", {digest});
}

void SessionStore::removeUnusedSince(SqlSession& sql, std::int64_t cutoff) {
    sql.query("DELETE FROM sessions WHERE last_used < $1", {cutoff});
}
