// SPDX-License-Identifier: Apache-2.0
#include "server/storage/SchemaMigration.h"

#include <algorithm>
#include <cstdint>

namespace {

// The advisory lock that PostgreSQL servers take for the migration, "centro" in ASCII.
constexpr std::int64_t migrationLock = 0x63656e74726f;

}  // namespace

bool migrateSchema(Database& database, std::span<const std::string_view> statements,
                   std::string& error, std::size_t steps) {
    const auto known = static_cast<std::int64_t>(std::min(steps, statements.size()));
    bool newer = false;
    std::int64_t found = 0;
    const bool ran = database.transaction(TransactionKind::write, [&](SqlSession& sql) {
        // Servers that start together on one PostgreSQL database migrate it one after the
        // other: the next reads the version the one before committed, and finds nothing to do.
        // (An SQLite write transaction excludes every other writer from its start.)
        if (database.engineName() == "postgresql") {
            sql.query("SELECT pg_advisory_xact_lock($1)", {migrationLock});
        }
        sql.query("CREATE TABLE IF NOT EXISTS schema_version (version BIGINT NOT NULL)");
        const SqlRows rows = sql.query("SELECT version FROM schema_version");
        if (rows.empty()) {
            sql.query("INSERT INTO schema_version (version) VALUES (0)");
        } else {
            found = rows.front().integer(0);
        }
        if (found > known) {
            newer = true;
            return false;
        }
        if (found == known) {
            return false;  // up to date: nothing to commit
        }
        for (std::int64_t step = found; step < known; ++step) {
            sql.query(statements[static_cast<std::size_t>(step)]);
        }
        sql.query("UPDATE schema_version SET version = $1", {known});
        return true;
    });
    if (newer) {
        error = "the database has schema version " + std::to_string(found) + ", newer than the " +
                std::to_string(known) + " this program knows";
        return false;
    }
    if (!ran) {
        error = "the database schema could not be brought up to date";
        return false;
    }
    return true;
}
