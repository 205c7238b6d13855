// SPDX-License-Identifier: Apache-2.0
#include "server/storage/SignInFailureStore.h"

namespace {

// Keeps one row of failed sign-ins per address key. The caller takes the series with
// lockForUpdate, then stores it with update or drops it with remove before its transaction ends,
// so that attempts at once do not overwrite each other's count. Old rows are swept by
// removeForgotten.
FailureSeries seriesOf(const SqlRow& row) {
    return FailureSeries{row.integer(0), row.integer(1), row.integer(2)};
}

}  // namespace

FailureSeries SignInFailureStore::lockForUpdate(SqlSession& sql, std::string_view rowLockClause,
                                                const std::string& emailKey, std::int64_t now) {
    // Two first failures at once both insert; the key keeps one row and both then lock it.
    sql.query(
        "INSERT INTO sign_in_failures (email_key, failures, first_failure, locked_until,"
        " forget_after) VALUES ($1, 0, $2, 0, $2) ON CONFLICT DO NOTHING",
        {emailKey, now});
    // The insert comes first because a lock needs a row to hold. The clause is joined to the
    // statement and not bound, so it must be fixed SQL text of the engine.
    const SqlRows rows =
        sql.query(std::string("SELECT failures, first_failure, locked_until FROM sign_in_failures"
                              " WHERE email_key = $1") +
                      std::string(rowLockClause),
                  {emailKey});
    return rows.empty() ? FailureSeries{} : seriesOf(rows.front());
}

void SignInFailureStore::update(SqlSession& sql, const std::string& emailKey,
                                const FailureSeries& series, std::int64_t forgetAfter) {
    // Changes an existing row only, so lockForUpdate has to come before it.
    sql.query(
        "UPDATE sign_in_failures SET failures = $2, first_failure = $3, locked_until = $4,"
        " forget_after = $5 WHERE email_key = $1",
        {emailKey, series.failures, series.firstFailure, series.lockedUntil, forgetAfter});
}

void SignInFailureStore::remove(SqlSession& sql, const std::string& emailKey) {
    sql.query("DELETE FROM sign_in_failures WHERE email_key = $1", {emailKey});
}

void SignInFailureStore::removeForgotten(SqlSession& sql, std::int64_t now) {
    // A row with forget_after 100 stays at 100 and goes at 101.
    sql.query("DELETE FROM sign_in_failures WHERE forget_after < $1", {now});
}
