// SPDX-License-Identifier: Apache-2.0
#include "server/domain/CalendarMonth.h"

#include <ctime>

// Reads the clock through localtime_r, shifting its zero-based month and 1900-based year.
CalendarMonth CalendarMonth::current() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_mon + 1, local.tm_year + 1900};
}
