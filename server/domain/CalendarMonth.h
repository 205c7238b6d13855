// SPDX-License-Identifier: Apache-2.0
#pragma once
// A month of a year as one ordered number, anio * 100 + mes: how the storage keeps the month a
// client was created and compares it with the months of payments.

#include <cstdint>

struct CalendarMonth {
    std::int64_t mes = 1;  // 1 to 12
    std::int64_t anio = 0;

    constexpr std::int64_t key() const { return anio * 100 + mes; }
    static constexpr CalendarMonth fromKey(std::int64_t key) { return {key % 100, key / 100}; }

    constexpr CalendarMonth next() const {
        return mes == 12 ? CalendarMonth{1, anio + 1} : CalendarMonth{mes + 1, anio};
    }

    // The month it is now on the server's clock, in its local time.
    static CalendarMonth current();
};
