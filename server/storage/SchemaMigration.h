#pragma once
// Brings a database to the schema this program needs. Each engine lists its schema as an ordered
// list of statements; the schema version stored in the database is the number of them already
// applied, so a newer program appends statements and applies only the ones a database lacks.

#include <span>
#include <string>
#include <string_view>

#include "server/storage/Database.h"

// Applies the missing statements in one write transaction. Fails, changing nothing, when the
// engine fails or the database holds a newer schema than these statements describe.
bool migrateSchema(Database& database, std::span<const std::string_view> statements,
                   std::string& error);
