// SPDX-License-Identifier: Apache-2.0
#pragma once
// A manager's centre written straight into a database for the server benchmarks: the manager,
// a live session, the centre and its clients with their monthly fees.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/storage/Database.h"

struct SeededCentre {
    std::int64_t manager = 0;
    std::int64_t centre = 0;
    std::vector<std::int64_t> clients;
    std::string token;  // the manager's session
};

// Nothing when the centre cannot be written.
std::optional<SeededCentre> seedCentre(Database& database, int clients);
