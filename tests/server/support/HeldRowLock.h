// SPDX-License-Identifier: Apache-2.0
#pragma once
// A row of a PostgreSQL test database locked FOR UPDATE by the test's own transaction, so that
// the servers' transactions that reach it line up behind it in the order they came; released
// when the test commits. Lets a test put two servers' writes in an order of its choosing.

#include <cstdint>
#include <memory>
#include <string>

class HeldRowLock {
public:
    // Locks the row of `table` whose id is `id`; a test failure when it cannot.
    HeldRowLock(const std::string& databaseLocation, const std::string& table, std::int64_t id);
    ~HeldRowLock();

    // Waits, at most ten seconds, until `count` other sessions of the database wait for a lock:
    // whether they came.
    bool waitForWaiters(int count);

    // Commits the test's transaction: the first in line goes on.
    void release();

private:
    struct Held;  // the connection and its open transaction, until released
    std::string location_;
    std::unique_ptr<Held> held_;
};
