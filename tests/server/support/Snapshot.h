// SPDX-License-Identifier: Apache-2.0
#pragma once
// What a manager sees of its own data, and what the database holds in all, to show that a
// refused request changed nothing.

#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/server/support/ApiClient.h"
#include "tests/server/support/ServerFixture.h"

// Everything the manager can read, fetched as that manager: the centre, the client list, each
// client with its fee and its mandate, the equipment list, the paid and pending lists of the
// month, the creditor data and every remittance with its debits.
nlohmann::json snapshotOf(ApiClient& api, const Manager& manager, int mes, int anio);

// The number of rows of every table, read straight from the database.
std::map<std::string, long long> rowCounts(const std::string& databaseLocation);
