// SPDX-License-Identifier: Apache-2.0
#pragma once
// Brings a database to the schema this program needs. Each engine lists its schema as an ordered
// list of statements; the schema version stored in the database is the number of them already
// applied, so a newer program appends statements and applies only the ones a database lacks.

#include <cstddef>
#include <limits>
#include <span>
#include <string>
#include <string_view>

#include "server/storage/Database.h"

// A schema's every step: what a database is opened with, but for the tests of upgrades, which
// open one with the steps of an earlier program only.
inline constexpr std::size_t allSchemaSteps = std::numeric_limits<std::size_t>::max();

// Applies the missing statements among the first steps in one write transaction. Fails, changing
// nothing, when the engine fails or the database holds a newer schema than those describe.
bool migrateSchema(Database& database, std::span<const std::string_view> statements,
                   std::string& error, std::size_t steps = allSchemaSteps);
