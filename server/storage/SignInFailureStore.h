// SPDX-License-Identifier: Apache-2.0
#pragma once
// The failed sign-ins counted per e-mail address (its case-folded key), inside a transaction the
// caller holds. The count lives in the database, so every server on one PostgreSQL sees it.
// Points in time are seconds since the Unix epoch.

#include <cstdint>
#include <string>
#include <string_view>

#include "server/storage/Database.h"

// One address's current series of failed attempts (see SignInThrottle.h).
struct FailureSeries {
    std::int64_t failures = 0;
    std::int64_t firstFailure = 0;
    std::int64_t lockedUntil = 0;  // 0: not locked
};

class SignInFailureStore {
public:
    // The series, its row locked against concurrent writers until the transaction ends; a row
    // is made (with no failures) when there was none.
    static FailureSeries lockForUpdate(SqlSession& sql, std::string_view rowLockClause,
                                       const std::string& emailKey, std::int64_t now);
    // Stores the series, to be forgotten once `forgetAfter` has passed.
    static void update(SqlSession& sql, const std::string& emailKey, const FailureSeries& series,
                       std::int64_t forgetAfter);
    static void remove(SqlSession& sql, const std::string& emailKey);
    // Removes the series that no longer count at `now`.
    static void removeForgotten(SqlSession& sql, std::int64_t now);
};
