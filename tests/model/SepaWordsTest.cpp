// SPDX-License-Identifier: Apache-2.0
// The words and numbers the direct debit shows: month names, return reasons, amounts.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <string>

#include "model/sepa/CentsText.h"
#include "model/sepa/MonthlyFeeText.h"
#include "model/sepa/ReturnReason.h"

namespace {

// Checks the texts shown for a direct debit: fee descriptions built from a month, a year and a
// centre name, the list of return reasons with its lookup by code, and cents written as decimal
// amounts. Month numbers run from 1 to 12, and others give an empty name.
TEST(MonthlyFeeText, SpanishMonths) {
    EXPECT_EQ(sepa::spanishMonthName(1), "enero");
    EXPECT_EQ(sepa::spanishMonthName(9), "septiembre");
    EXPECT_EQ(sepa::spanishMonthName(12), "diciembre");
    EXPECT_EQ(sepa::spanishMonthName(0), "");
    EXPECT_EQ(sepa::spanishMonthName(13), "");
    EXPECT_EQ(sepa::monthlyFeeText(1, 2027, "Centro Deportivo Sur"),
              "Cuota enero 2027 Centro Deportivo Sur");
    // An empty centre name must not leave a space at the end.
    EXPECT_EQ(sepa::monthlyFeeText(5, 2026, ""), "Cuota mayo 2026");
}

TEST(ReturnReason, TheListAndWhichEndTheMandate) {
    const std::set<std::string> expected = {"AC01", "AC04", "AC06", "AG01", "AM04", "AM05", "MD01",
                                            "MD02", "MD06", "MD07", "MS02", "MS03", "RC01", "SL01"};
    std::set<std::string> codes, ending;
    for (const sepa::ReturnReason& reason : sepa::returnReasons()) {
        // insert reports false for a code already seen, so this catches duplicates that comparing
        // the sets afterwards would hide.
        EXPECT_TRUE(codes.insert(std::string(reason.code)).second) << reason.code;
        EXPECT_FALSE(reason.words.empty()) << reason.code;
        if (reason.endsMandate) ending.insert(std::string(reason.code));
        // Compares addresses: the lookup must return the list's own entry, not a copy, which is
        // why the loop takes references.
        EXPECT_EQ(sepa::findReturnReason(reason.code), &reason);
    }
    EXPECT_EQ(codes, expected);
    EXPECT_EQ(ending, (std::set<std::string>{"AC01", "AC04", "MD01", "MD07"}));
    ASSERT_NE(sepa::findReturnReason("AM04"), nullptr);
    EXPECT_EQ(sepa::findReturnReason("AM04")->words, "Saldo insuficiente");
    EXPECT_EQ(sepa::findReturnReason("XX00"), nullptr);
    EXPECT_EQ(sepa::findReturnReason("am04"), nullptr);
    EXPECT_EQ(sepa::findReturnReason(""), nullptr);
}

TEST(CentsText, TwoDecimalsAndAPoint) {
    struct Case {
        std::int64_t cents;
        const char* text;
    };
    // Cents are padded to two digits, so 5 gives 0.05. The smallest int64 has no positive
    // counterpart in that type, so simply negating it would overflow.
    const Case cases[] = {
        {103500, "1035.00"},
        {3050, "30.50"},
        {5, "0.05"},
        {0, "0.00"},
        {-150, "-1.50"},
        {99999999999, "999999999.99"},
        {std::numeric_limits<std::int64_t>::max(), "92233720368547758.07"},
        {std::numeric_limits<std::int64_t>::min(), "-92233720368547758.08"},
    };
    for (const Case& c : cases) EXPECT_EQ(sepa::centsText(c.cents), c.text) << c.cents;
}

}  // namespace
