// SPDX-License-Identifier: Apache-2.0
#pragma once
// The demo account that --demo adds once: a manager, its centre, about forty clients with
// fees, five equipment items with reservations and payments for the last three months.

#include <string>

#include "server/storage/Database.h"

inline constexpr const char* demoManagerEmail = "demo@centro.example";

// Adds the demo data in one transaction unless the demo manager exists already. The password
// is $CENTRO_DEMO_PASSWORD, or a random one when that is unset or empty. Writes to report what
// a person needs to sign in (the password only when it was just set). False when it failed.
bool addDemoData(Database& database, std::string& report);
