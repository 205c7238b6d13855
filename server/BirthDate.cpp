// SPDX-License-Identifier: Apache-2.0
#include "server/BirthDate.h"

#include "model/sepa/CollectionDays.h"

BirthDateFault birthDateFault(std::string_view day, std::string_view today) {
    if (day.empty()) return BirthDateFault::none;
    if (!sepa::dayOfText(day)) return BirthDateFault::notADay;
    // Both texts have the one fixed form, so their order is that of the days.
    return day > today ? BirthDateFault::future : BirthDateFault::none;
}

std::string birthDateToday() { return sepa::dayText(sepa::localToday()); }
