// SPDX-License-Identifier: Apache-2.0
#include "tests/server/support/HeldRowLock.h"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>
#include <pqxx/pqxx>

// The row lock lasts as long as this transaction stays open. The constructor takes it,
// waitForWaiters watches from a second connection, and release commits and discards both members.
// The connection is declared first because the transaction is built on it and must be destroyed
// before it.
struct HeldRowLock::Held {
    explicit Held(const std::string& location) : connection(location), transaction(connection) {}
    pqxx::connection connection;
    pqxx::work transaction;
};

HeldRowLock::HeldRowLock(const std::string& databaseLocation, const std::string& table,
                         std::int64_t id)
    : location_(databaseLocation), held_(std::make_unique<Held>(databaseLocation)) {
    // A table name cannot be a query parameter, so it is quoted into the text, while the id is
    // bound. An id that is not there locks nothing, which the row count reveals.
    const pqxx::result locked = held_->transaction.exec_params(
        "SELECT id FROM " + held_->transaction.quote_name(table) + " WHERE id = $1 FOR UPDATE", id);
    EXPECT_EQ(locked.size(), 1u) << table << " " << id;
}

HeldRowLock::~HeldRowLock() {
    if (held_) release();
}

bool HeldRowLock::waitForWaiters(int count) {
    // Asked on a connection of its own, each time anew: within one transaction the activity
    // view would show what it showed first.
    pqxx::connection observer(location_);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < giveUp) {
        pqxx::nontransaction look(observer);
        const int waiting =
            look.exec1(
                    "SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database()"
                    " AND wait_event_type = 'Lock'")[0]
                .as<int>();
        // Counts sessions waiting for any lock in this database, not just for this row.
        if (waiting >= count) return true;
        std::this_thread::yield();
    }
    return false;
}

// To be called once: afterwards held_ is null, which tells the destructor there is nothing left to
// commit.
void HeldRowLock::release() {
    held_->transaction.commit();
    held_.reset();
}
