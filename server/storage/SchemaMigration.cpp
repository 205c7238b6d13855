#include "server/storage/SchemaMigration.h"

#include <algorithm>
#include <cstdint>

bool migrateSchema(Database& database, std::span<const std::string_view> statements,
                   std::string& error, std::size_t steps) {
    const auto known = static_cast<std::int64_t>(std::min(steps, statements.size()));
    bool newer = false;
    std::int64_t found = 0;
    const bool ran = database.transaction(TransactionKind::write, [&](SqlSession& sql) {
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
