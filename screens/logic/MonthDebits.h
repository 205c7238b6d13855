// SPDX-License-Identifier: Apache-2.0
#pragma once
// The debits of a month that stand (sent or collected, not returned), by client: what the
// payments list tells of a pending client in a remittance, what a new remittance leaves out, and
// what the reminder pre-notifies.

#include <chrono>
#include <cstdint>
#include <map>

#include "model/TypedId.h"
#include "services/Loaded.h"

struct MonthDebit {
    std::int64_t cents = 0;
    std::chrono::year_month_day collectionDay{};
};

// The centre's remittances of that month read with their debits; a failure of any read is the
// whole's, with its status.
Loaded<std::map<std::int64_t, MonthDebit>> loadMonthDebits(CenterId centre, UserId user,
                                                           std::int64_t month, std::int64_t year);
