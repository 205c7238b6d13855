// SPDX-License-Identifier: Apache-2.0
#pragma once
// Months and years as the payment screens count them: plain integers read from a point in time
// in the device's calendar and time zone, and back.

#include "platform/DateText.h"

#include <cstdint>
#include <optional>
#include <string_view>

// The integer a date shows in one of the numeric patterns (DatePattern::year gives 2019,
// DatePattern::month gives 3 for March).
std::int64_t dateNumber(Date date, std::string_view pattern);

// Local midnight of the first day of that month; nothing for a month outside 1 to 12 or a year
// that is not four digits.
std::optional<Date> firstDayOfMonth(std::int64_t year, std::int64_t month);
