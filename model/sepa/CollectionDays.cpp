// SPDX-License-Identifier: Apache-2.0
#include "model/sepa/CollectionDays.h"

#include <charconv>
#include <cstdio>
#include <ctime>

namespace sepa {

// Converts calendar days to and from their fixed-width texts and reads the system clock as local
// time. Times travel as local_seconds, wall-clock values with no zone attached, so what localNow
// returns can go straight into dayAndTimeText. That function takes its date part from dayText, and
// localToday is localNow cut down to its day.
std::optional<std::chrono::year_month_day> dayOfText(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    // The digits are checked beforehand because from_chars would accept a leading minus sign and
    // stop quietly at the first other character, reading "1x" as 1.
    const auto number = [&](std::size_t at, std::size_t length) -> std::optional<int> {
        int value = 0;
        const char* first = text.data() + at;
        const char* last = first + length;
        for (const char* c = first; c != last; ++c) {
            if (*c < '0' || *c > '9') return std::nullopt;
        }
        std::from_chars(first, last, value);
        return value;
    };
    const auto year = number(0, 4);
    const auto month = number(5, 2);
    const auto day = number(8, 2);
    if (!year || !month || !day) return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year(*year),
                                           std::chrono::month(static_cast<unsigned>(*month)),
                                           std::chrono::day(static_cast<unsigned>(*day))};
    // Three well-formed numbers may still name no day: "2027-02-29" and "2027-13-01" end here.
    if (!date.ok()) return std::nullopt;
    return date;
}

std::string dayText(std::chrono::year_month_day day) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(day.year()),
                  static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
    return text;
}

std::string dayAndTimeText(std::chrono::local_seconds time) {
    // floor goes to the earlier midnight even for times before 1970, so the time of day left over
    // is not negative.
    const auto day = std::chrono::floor<std::chrono::days>(time);
    const std::chrono::hh_mm_ss clock(time - day);
    char text[16];
    std::snprintf(text, sizeof text, "T%02d:%02d:%02d", static_cast<int>(clock.hours().count()),
                  static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    return dayText(std::chrono::year_month_day(day)) + text;
}

std::chrono::local_seconds localNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // std::tm counts years from 1900 and months from 0, so 127 and 0 stand for January 2027.
    const std::chrono::year_month_day day{
        std::chrono::year(local.tm_year + 1900),
        std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
        std::chrono::day(static_cast<unsigned>(local.tm_mday))};
    return std::chrono::local_days(day) + std::chrono::hours(local.tm_hour) +
           std::chrono::minutes(local.tm_min) + std::chrono::seconds(local.tm_sec);
}

std::chrono::year_month_day localToday() {
    return std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(localNow()));
}

}  // namespace sepa
