// SPDX-License-Identifier: Apache-2.0
// The fee amount typed on the client form: decimals with a point or a comma, thousands grouped
// before a decimal comma, whole text.

#include "screens/logic/FeeAmountText.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(FeeAmountTextTest, DecimalNumbersWithAPointOrACommaAndAnOptionalExponentAreAmounts) {
    const struct {
        const char* text;
        double amount;
    } cases[] = {
        {"30", 30.0},
        {"30.5", 30.5},
        {"3e1", 30.0},
        {"2.5E-1", 0.25},
        {"+30", 30.0},
        {"-0", 0.0},
        {".5", 0.5},
        {"30.", 30.0},
        {"0", 0.0},
        {"007.10", 7.1},
        {"1e+2", 100.0},
        {"0.1", 0.1},
        {"39,90", 39.9},
        {"30,5", 30.5},
        {"+2,5", 2.5},
        {",5", 0.5},
        {"30,", 30.0},
        {"2,5e1", 25.0},
        // Thousands grouped as Spain writes them.
        {"1.045,50", 1045.5},
        {"1.000,5", 1000.5},
        {"12.345.678,90", 12345678.9},
        // The largest amount a fee may have.
        {"1e9", 1e9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<double> amount = readFeeAmount(c.text);
        ASSERT_TRUE(amount);
        EXPECT_EQ(*amount, c.amount);
    }
}

TEST(FeeAmountTextTest, AnythingElseIsNoAmount) {
    const char* refused[] = {
        "",
        "30,5,1",
        "30.5,1",
        "1.00,50",
        "1.000,505",
        // Finer than a cent.
        "30,555",
        "30.555",
        "0,001",
        "2.5E-3",
        "1.000,50 €",
        ",",
        "3 0,5",
        " 30",
        "30 ",
        "3 0",
        "\t30",
        "30\n",
        "abc",
        "30€",
        "30 €",
        "\uFF13\uFF10",  // full-width digits
        "\u0663\u0660",  // Arabic-Indic digits
        "inf",
        "nan",
        "Infinity",
        "0x1A",
        "1e",
        "e5",
        ".",
        "+",
        "-",
        "--3",
        "+-3",
        "30.5.1",
        "1e2.5",
        "1e999",
        // No fee is negative.
        "-2.5",
        "-0.01",
        "-1000000000",
        // Amounts beyond what a fee may be, whose sums would not stay numbers.
        "1000000000.5",
        "-1e10",
        "1e308",
        "30e",
        "1,000.5",
    };
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(readFeeAmount(text));
    }
}

}  // namespace
