// SPDX-License-Identifier: Apache-2.0
#pragma once
// Chooses the engine from the database location: a postgresql:// (or postgres://) URI is
// PostgreSQL, anything else an SQLite file path.

#include <memory>
#include <string>

#include "server/storage/Database.h"
#include "server/storage/SchemaMigration.h"

// schemaSteps: see SchemaMigration.h.
std::unique_ptr<Database> openDatabase(const std::string& location, std::string& error,
                                       std::size_t schemaSteps = allSchemaSteps);
