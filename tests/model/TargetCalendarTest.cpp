// SPDX-License-Identifier: Apache-2.0
#include "model/sepa/TargetCalendar.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

using namespace std::chrono;

// Checks the sepa calendar functions against fixed dates: Easter Sunday, whether a day is a
// business day, the next business day, and the day a number of business days later. Each table row
// is built with date(), which does not check that the day exists, and text() turns dates into
// strings so that a failure prints both readably. The cases sit where the rules meet: Easter,
// Christmas, 1 January, 1 May and weekends.
constexpr year_month_day date(int y, unsigned m, unsigned d) {
    return year_month_day{year(y), month(m), day(d)};
}

// Dates compared and shown as "2027-03-26".
std::string text(year_month_day d) {
    // A four-digit year gives ten characters and a terminator; snprintf cuts anything longer to
    // fit the buffer.
    char out[16];
    std::snprintf(out, sizeof out, "%04d-%02u-%02u", static_cast<int>(d.year()),
                  static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()));
    return out;
}

TEST(TargetCalendar, EasterSunday) {
    // The extremes are covered: Easter falls no earlier than 22 March (1818, 2285) and no later
    // than 25 April (1943, 2038).
    const year_month_day cases[] = {
        date(1818, 3, 22), date(1943, 4, 25), date(2000, 4, 23), date(2019, 4, 21),
        date(2024, 3, 31), date(2025, 4, 20), date(2026, 4, 5),  date(2027, 3, 28),
        date(2038, 4, 25), date(2285, 3, 22),
    };
    for (const year_month_day& easter : cases) {
        EXPECT_EQ(text(sepa::easterSunday(easter.year())), text(easter));
    }
}

TEST(TargetCalendar, BusinessDays) {
    struct Case {
        year_month_day day;
        bool business;
    };
    // The fixed holidays here fall on weekdays, because on a weekend the day would be closed
    // anyway. Good Friday and Easter Monday move with Easter: 5 April 2026 closes 3 and 6 April.
    const Case cases[] = {
        {date(2027, 3, 25), true},   // Maundy Thursday
        {date(2027, 3, 26), false},  // Good Friday
        {date(2027, 3, 29), false},  // Easter Monday
        {date(2027, 3, 30), true},   {date(2026, 4, 2), true},
        {date(2026, 4, 3), false},   {date(2026, 4, 6), false},
        {date(2026, 4, 7), true},    {date(2027, 1, 1), false},  // a Friday
        {date(2027, 1, 4), true},    {date(2027, 1, 6), true},   // Spanish holidays are TARGET days
        {date(2027, 10, 12), true},  {date(2027, 1, 9), false},  // Saturday
        {date(2027, 1, 10), false},                              // Sunday
        {date(2026, 5, 1), false},                               // a Friday
        {date(2026, 4, 30), true},   {date(2025, 12, 24), true},
        {date(2025, 12, 25), false}, {date(2025, 12, 26), false},
        {date(2028, 12, 25), false},  // a Monday
        {date(2028, 12, 26), false}, {date(2028, 12, 27), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sepa::isTargetBusinessDay(c.day), c.business) << text(c.day);
    }
}

TEST(TargetCalendar, NextBusinessDay) {
    EXPECT_EQ(text(sepa::nextTargetBusinessDay(date(2027, 3, 25))), text(date(2027, 3, 25)));
    // From Good Friday the search passes Saturday, Easter Sunday and Easter Monday, and ends on
    // Tuesday.
    EXPECT_EQ(text(sepa::nextTargetBusinessDay(date(2027, 3, 26))), text(date(2027, 3, 30)));
    EXPECT_EQ(text(sepa::nextTargetBusinessDay(date(2025, 12, 25))), text(date(2025, 12, 29)));
    EXPECT_EQ(text(sepa::nextTargetBusinessDay(date(2026, 12, 31))), text(date(2026, 12, 31)));
    EXPECT_EQ(text(sepa::nextTargetBusinessDay(date(2027, 1, 1))), text(date(2027, 1, 4)));
}

TEST(TargetCalendar, BusinessDaysAfter) {
    struct Case {
        year_month_day from;
        int count;
        year_month_day expected;
    };
    // Counting begins on the day after the start: from Friday 5 March 2027, Monday is 1 and
    // Tuesday 9 March is 2. A start on a closed day therefore gives the same date for counts 0 and
    // 1.
    const Case cases[] = {
        {date(2027, 3, 5), 2, date(2027, 3, 9)},      // over a weekend
        {date(2027, 3, 24), 2, date(2027, 3, 30)},    // over Easter
        {date(2026, 12, 31), 2, date(2027, 1, 5)},    // over 1 January
        {date(2025, 12, 23), 2, date(2025, 12, 29)},  // over Christmas and a weekend
        {date(2027, 1, 11), 1, date(2027, 1, 12)},
        {date(2027, 1, 2), 0, date(2027, 1, 4)},  // none: the next business day
        {date(2027, 1, 2), 1, date(2027, 1, 4)},  // Monday is the first after Saturday
        {date(2027, 1, 2), 2, date(2027, 1, 5)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text(sepa::targetBusinessDaysAfter(c.from, c.count)), text(c.expected))
            << text(c.from) << " + " << c.count;
    }
}

}  // namespace
