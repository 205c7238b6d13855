// SPDX-License-Identifier: Apache-2.0
#pragma once
// The business days of TARGET, the euro's settlement system, on which SEPA debits are
// collected: every day but Saturdays, Sundays, 1 January, Good Friday, Easter Monday, 1 May,
// 25 and 26 December.

#include <chrono>

namespace sepa {

// Easter Sunday of a year of the Gregorian calendar.
std::chrono::year_month_day easterSunday(std::chrono::year year);

bool isTargetBusinessDay(std::chrono::year_month_day day);

// The day itself when it is a business day, else the first business day after it.
std::chrono::year_month_day nextTargetBusinessDay(std::chrono::year_month_day onOrAfter);

// The business day that is `count` business days after `day` (count >= 0; day itself need not
// be one): the earliest a debit can be collected when the bank wants the file that many
// business days before. Two after Friday 5 March 2027 is Tuesday 9 March; two after Wednesday
// 24 March 2027 is Tuesday 30 March, past Good Friday and Easter Monday.
std::chrono::year_month_day targetBusinessDaysAfter(std::chrono::year_month_day day, int count);

}  // namespace sepa
