// SPDX-License-Identifier: Apache-2.0
#include "model/CollectionValues.h"

#include <cstdio>

// Turns calendar days and euro amounts into their exact values, and days back into text. Both
// parsers check the characters themselves and return nothing at the first one that does not fit.
// Days go through digitsValue and then the calendar's own check; amounts are summed as integers,
// with the sign put back last.
std::string isoDayText(std::chrono::year_month_day day) {
    // Room for the longest output: a sign, five year digits and three each for month and day make
    // 14 characters with the dashes, plus the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(day.year()),
                  static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
    return text;
}

namespace {

// An empty text would give 0 and a long one could overflow; the caller passes slices of two or
// four characters.
std::optional<int> digitsValue(std::string_view digits) {
    int value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

std::optional<std::chrono::year_month_day> parseIsoDay(std::string_view text) {
    // The length is tested first, which keeps the indexing and the slices below in range.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const auto year = digitsValue(text.substr(0, 4));
    const auto month = digitsValue(text.substr(5, 2));
    const auto day = digitsValue(text.substr(8, 2));
    if (!year || !month || !day) return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year(*year),
                                           std::chrono::month(static_cast<unsigned>(*month)),
                                           std::chrono::day(static_cast<unsigned>(*day))};
    // "2027-02-30" has the right shape and gets this far, but is no day of the calendar.
    if (!date.ok()) return std::nullopt;
    return date;
}

std::optional<std::int64_t> centsOfNumberText(std::string_view number) {
    // The raw token may carry the white space after it.
    while (!number.empty() && (number.back() == ' ' || number.back() == '\n' ||
                               number.back() == '\r' || number.back() == '\t'))
        number.remove_suffix(1);
    const bool negative = number.starts_with('-');
    if (negative) number.remove_prefix(1);
    const std::size_t point = number.find('.');
    const std::string_view whole = number.substr(0, point);
    std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : number.substr(point + 1);
    if (whole.empty() || whole.size() > 12 || (point != std::string_view::npos && fraction.empty()))
        return std::nullopt;
    while (fraction.size() > 2 && fraction.back() == '0') fraction.remove_suffix(1);
    // "1.500" has been cut to "50" and gives 150 cents; "45.555" still has three decimals and is
    // refused.
    if (fraction.size() > 2) return std::nullopt;
    std::int64_t cents = 0;
    for (const char c : whole) {
        // An exponent stops here too: the 'e' of "1e3" is no digit.
        if (c < '0' || c > '9') return std::nullopt;
        cents = cents * 10 + (c - '0');
    }
    for (std::size_t i = 0; i < 2; ++i) {
        const char c = i < fraction.size() ? fraction[i] : '0';
        if (c < '0' || c > '9') return std::nullopt;
        cents = cents * 10 + (c - '0');
    }
    return negative ? -cents : cents;
}
