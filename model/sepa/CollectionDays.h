// SPDX-License-Identifier: Apache-2.0
#pragma once
// The days of direct debit as the records keep them, "yyyy-MM-dd", and the server's today.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace sepa {

// The day of a "yyyy-MM-dd" text; none for any other text or a day that does not exist.
std::optional<std::chrono::year_month_day> dayOfText(std::string_view text);

// "2027-02-01".
std::string dayText(std::chrono::year_month_day day);

// "2027-01-25T10:30:00".
std::string dayAndTimeText(std::chrono::local_seconds time);

// The day it is on the server's clock, in its local time.
std::chrono::year_month_day localToday();

// The server's local time now, to the second.
std::chrono::local_seconds localNow();

}  // namespace sepa
