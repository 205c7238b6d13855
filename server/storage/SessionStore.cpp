// SPDX-License-Identifier: Apache-2.0
#include "server/storage/SessionStore.h"

// Keeps sign-in sessions as rows found by the digest of their token, each method running one
// statement in the caller's transaction. A row begins in create, is looked up by find, has its
// last use moved forward by markUsed and goes through one of the deletes. No time limit is applied
// in find, so the caller has to judge the times it returns.
void SessionStore::keepNewest(SqlSession& sql, std::int64_t userId, std::int64_t kept) {
    // The hash settles ties, so the choice is fixed even among sessions with equal times.
    sql.query(
        "DELETE FROM sessions WHERE user_id = $1 AND token_hash NOT IN"
        " (SELECT token_hash FROM sessions WHERE user_id = $1"
        " ORDER BY created_at DESC, last_used DESC, token_hash LIMIT $2)",
        {userId, kept});
}

void SessionStore::create(SqlSession& sql, std::int64_t userId, const std::string& digest,
                          std::int64_t now) {
    // $3 fills both times: a new session counts as used when it begins.
    sql.query(
        "INSERT INTO sessions (token_hash, user_id, created_at, last_used) VALUES ($1, $2, $3, $3)",
        {digest, userId, now});
}

std::optional<SessionRow> SessionStore::find(SqlSession& sql, const std::string& digest) {
    const SqlRows rows = sql.query(
        "SELECT user_id, last_used, created_at FROM sessions WHERE token_hash = $1", {digest});
    if (rows.empty()) {
        return std::nullopt;
    }
    return SessionRow{rows.front().integer(0), rows.front().integer(1), rows.front().integer(2)};
}

void SessionStore::markUsed(SqlSession& sql, const std::string& digest, std::int64_t now) {
    // A call that arrives late with an older time changes nothing.
    sql.query("UPDATE sessions SET last_used = $2 WHERE token_hash = $1 AND last_used < $2",
              {digest, now});
}

void SessionStore::remove(SqlSession& sql, const std::string& digest) {
    sql.query("DELETE FROM sessions WHERE token_hash = $1", {digest});
}

void SessionStore::removeExpired(SqlSession& sql, std::int64_t unusedSince,
                                 std::int64_t begunBefore) {
    sql.query("DELETE FROM sessions WHERE last_used < $1 OR created_at < $2",
              {unusedSince, begunBefore});
}
