// SPDX-License-Identifier: Apache-2.0
#include "screens/logic/CalendarNumbers.h"

#include <charconv>
#include <cstdio>
#include <string>

// Converts between points in time and plain year and month integers by way of date text: one
// direction formats and parses the digits, the other builds an ISO day and parses it.
std::int64_t dateNumber(Date date, std::string_view pattern) {
    const std::string text = formatDate(date, pattern);
    std::int64_t number = 0;
    // Leading zeros are accepted, so "03" gives 3; text that starts with no number leaves 0.
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

std::optional<Date> firstDayOfMonth(std::int64_t year, std::int64_t month) {
    // These bounds keep the text at exactly ten characters: 2027 and 1 give "2027-01-01".
    if (year < 1000 || year > 9999 || month < 1 || month > 12) return std::nullopt;
    char text[16];
    std::snprintf(text, sizeof text, "%04lld-%02lld-01", static_cast<long long>(year),
                  static_cast<long long>(month));
    return parseDate(text, DatePattern::day);
}
