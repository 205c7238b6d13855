// SPDX-License-Identifier: Apache-2.0
#include "server/storage/IdempotencyStore.h"

// Keeps a row per user and key, so that a repeated request can be told from a first one. reserve()
// inserts the row without a status, and a conflicting insert returns no row, which it reports as
// false. find() then reads what the row holds, and keepAnswer() fills in the status that marks the
// request as answered. The remaining methods delete rows by key or by age.
bool IdempotencyStore::reserve(SqlSession& sql, std::int64_t userId, const std::string& key,
                               const KeyRow& request, std::int64_t now) {
    return !sql.query(
                   "INSERT INTO idempotency_keys (user_id, idempotency_key, method, path,"
                   " body_digest, created_at) VALUES ($1, $2, $3, $4, $5, $6)"
                   " ON CONFLICT DO NOTHING RETURNING user_id",
                   {userId, key, request.method, request.path, request.bodyDigest, now})
                .empty();
}

std::optional<KeyRow> IdempotencyStore::find(SqlSession& sql, std::int64_t userId,
                                             const std::string& key) {
    const SqlRows rows = sql.query(
        "SELECT method, path, body_digest, status, answer FROM idempotency_keys"
        " WHERE user_id = $1 AND idempotency_key = $2",
        {userId, key});
    if (rows.empty()) {
        return std::nullopt;
    }
    const SqlRow& row = rows.front();
    KeyRow found{row.text(0), row.text(1), row.text(2), std::nullopt, row.text(4)};
    // The status stays empty when the column is NULL, so a request still running is not taken for
    // an answered one.
    if (!row.isNull(3)) {
        found.status = static_cast<int>(row.integer(3));
    }
    return found;
}

void IdempotencyStore::keepAnswer(SqlSession& sql, std::int64_t userId, const std::string& key,
                                  int status, const std::string& answer) {
    sql.query(
        "UPDATE idempotency_keys SET status = $3, answer = $4"
        " WHERE user_id = $1 AND idempotency_key = $2",
        {userId, key, std::int64_t{status}, answer});
}

void IdempotencyStore::remove(SqlSession& sql, std::int64_t userId, const std::string& key) {
    sql.query("DELETE FROM idempotency_keys WHERE user_id = $1 AND idempotency_key = $2",
              {userId, key});
}

// Both comparisons are strict. With expiredBefore 1000 and abandonedBefore 5000, a key made at
// 3000 goes only if it has no status, and one made at 900 goes either way.
void IdempotencyStore::removeIfOver(SqlSession& sql, std::int64_t userId, const std::string& key,
                                    std::int64_t expiredBefore, std::int64_t abandonedBefore) {
    sql.query(
        "DELETE FROM idempotency_keys WHERE user_id = $1 AND idempotency_key = $2"
        " AND (created_at < $3 OR (status IS NULL AND created_at < $4))",
        {userId, key, expiredBefore, abandonedBefore});
}

// The subquery carries the order and the limit, which a plain PostgreSQL DELETE does not accept.
// It matches on user and key together, since two users may hold the same key.
void IdempotencyStore::removeMadeBefore(SqlSession& sql, std::int64_t cutoff, std::int64_t limit) {
    sql.query(
        "DELETE FROM idempotency_keys WHERE (user_id, idempotency_key) IN"
        " (SELECT user_id, idempotency_key FROM idempotency_keys WHERE created_at < $1"
        " ORDER BY created_at LIMIT $2)",
        {cutoff, limit});
}
