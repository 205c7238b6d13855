// SPDX-License-Identifier: Apache-2.0
#include "model/sepa/TargetCalendar.h"

namespace sepa {

using namespace std::chrono;

// Finds the euro's settlement days by rule, computing Easter for the year in question instead of
// keeping a list of holidays. isTargetBusinessDay holds the rules, and the two functions after it
// step through the calendar until it agrees. They move in sys_days, a plain count of days, so
// month and year ends need no special handling.
year_month_day easterSunday(year y) {
    // The anonymous Gregorian algorithm (Meeus, Jones, Butcher).
    const int Y = static_cast<int>(y);
    const int a = Y % 19;
    const int b = Y / 100;
    const int c = Y % 100;
    const int d = b / 4;
    const int e = b % 4;
    const int f = (b + 8) / 25;
    const int g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4;
    const int k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    // Month and day are packed into one number: 2027 gives h = 1, l = 5, m = 0 and so 120, which
    // is month 3 and day 27 + 1, 28 March.
    const int monthAndDay = h + l - 7 * m + 114;
    return {y, month(static_cast<unsigned>(monthAndDay / 31)),
            std::chrono::day(static_cast<unsigned>(monthAndDay % 31 + 1))};
}

bool isTargetBusinessDay(year_month_day date) {
    const sys_days days(date);
    const weekday dayOfWeek(days);
    if (dayOfWeek == Saturday || dayOfWeek == Sunday) return false;
    const month_day monthDay(date.month(), date.day());
    if (monthDay == January / 1 || monthDay == May / 1 || monthDay == December / 25 ||
        monthDay == December / 26) {
        return false;
    }
    // Good Friday and Easter Monday move with Easter: 26 and 29 March in 2027.
    const sys_days easter(easterSunday(date.year()));
    return days != easter - std::chrono::days(2) && days != easter + std::chrono::days(1);
}

year_month_day nextTargetBusinessDay(year_month_day onOrAfter) {
    sys_days days(onOrAfter);
    while (!isTargetBusinessDay(days)) days += std::chrono::days(1);
    return days;
}

year_month_day targetBusinessDaysAfter(year_month_day date, int count) {
    if (count <= 0) return nextTargetBusinessDay(date);
    sys_days days(date);
    for (int i = 0; i < count; ++i) {
        // Going one day on first keeps the day just reached from being counted again. From
        // Saturday 6 March 2027, a count of 1 gives Monday 8 March.
        days = nextTargetBusinessDay(days + std::chrono::days(1));
    }
    return days;
}

}  // namespace sepa
