// SPDX-License-Identifier: Apache-2.0
// Dates and amounts of a spreadsheet's cells, as an import row carries them.

#include "screens/logic/ImportValues.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// A nullopt marks a text that importDate has to refuse. Slashes go with day first and a four-digit
// year, where day and month may have one digit; hyphens go with year first and two digits for
// each. The day must also exist: 29/02/2024 passes because 2024 is a leap year, while 29/02/2023
// and 31/02/2020 do not.
const struct {
    const char* text;
    std::optional<std::string> date;
} kDates[] = {
    {"13/06/1983", "1983-06-13"},
    {"1983-06-13", "1983-06-13"},
    {"3/6/1983", "1983-06-03"},
    {"29/02/2024", "2024-02-29"},
    {"31/12/1999", "1999-12-31"},
    {"31/02/2020", std::nullopt},
    {"29/02/2023", std::nullopt},
    {"13/13/1983", std::nullopt},
    {"0/06/1983", std::nullopt},
    {"13/06/83", std::nullopt},
    {"1983-6-13", std::nullopt},
    {"13-06-1983", std::nullopt},
    {"13/06/1983/1", std::nullopt},
    {"13/06/1983 0:00", std::nullopt},
    {"13.06.1983", std::nullopt},
    {"ayer", std::nullopt},
    {"", std::nullopt},
};

TEST(ImportValuesTest, DatesOfEitherFormThatNameADayAreWrittenYearFirst) {
    for (const auto& c : kDates) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(importDate(c.text), c.date);
    }
}

// A separator followed by one or two final digits is the decimal one, so "1.045,50" and "1,045.50"
// both give 1045.5. A lone point before three digits groups thousands, but a lone comma there is
// refused: "1.045" is 1045 and "45,555" is nothing.
const struct {
    const char* text;
    std::optional<std::string> amount;
} kAmounts[] = {
    {"45,50", "45.5"},
    {"45.5", "45.5"},
    {"1.045,50", "1045.5"},
    {"1,045.50", "1045.5"},
    {"45,50 €", "45.5"},
    {"45 €", "45"},
    {"€45", "45"},
    {"45,50\u00A0€", "45.5"},  // the no-break space spreadsheets put before the sign
    {" 45 ", "45"},
    {"1.045", "1045"},  // thousands, as Spain groups them
    {"1.000.000", "1000000"},
    {"1045", "1045"},
    {"0,00", "0"},
    {"007,05", "7.05"},
    {"30,", std::nullopt},
    {",5", std::nullopt},
    {"45,555", std::nullopt},
    {"-45", std::nullopt},
    {"1.04,50", std::nullopt},
    {"45,5,0", std::nullopt},
    {"45 50", std::nullopt},
    {"45 € €", std::nullopt},
    {"abc", std::nullopt},
    {"€", std::nullopt},
};

TEST(ImportValuesTest, AmountsAreWrittenWithAPointAndNoGroupingOrZerosThatSayNothing) {
    for (const auto& c : kAmounts) {
        SCOPED_TRACE(c.text);
        // A nullopt equals only another nullopt, so an empty string or a "0" returned for a
        // refused text would fail here.
        EXPECT_EQ(importAmount(c.text), c.amount);
    }
}

}  // namespace
