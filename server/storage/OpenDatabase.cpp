// SPDX-License-Identifier: Apache-2.0
#include "server/storage/OpenDatabase.h"

#include <filesystem>

#include "server/storage/PostgresDatabase.h"
#include "server/storage/SqliteDatabase.h"

// Opens the database a location names, handing URIs to the PostgreSQL engine and paths to SQLite.
// For a path it first creates the missing parent folders. A null result comes with the reason in
// error.
std::unique_ptr<Database> openDatabase(const std::string& location, std::string& error,
                                       std::size_t schemaSteps) {
    if (location.starts_with("postgresql://") || location.starts_with("postgres://")) {
        return PostgresDatabase::open(location, error, schemaSteps);
    }
    const std::filesystem::path folder = std::filesystem::path(location).parent_path();
    std::error_code failure;
    // A bare "app.db" has an empty parent and skips this; "data/app.db" creates "data".
    if (!folder.empty() && !std::filesystem::exists(folder, failure)) {
        std::filesystem::create_directories(folder, failure);
        if (failure) {
            error = "cannot create " + folder.string() + ": " + failure.message();
            return nullptr;
        }
        // Only a folder created here is narrowed to its owner; an existing one keeps its
        // permissions.
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, failure);
    }
    return SqliteDatabase::open(location, error, schemaSteps);
}
