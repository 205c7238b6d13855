// SPDX-License-Identifier: Apache-2.0
// The payments screen's texts of money: euros as Spain writes them, the month's summary lines and
// the months a pending client owes.

#include "screens/logic/MoneyTexts.h"

#include <gtest/gtest.h>

namespace {

TEST(MoneyTextsTest, EurosAreWrittenAsInSpainWithGroupingFromFourDigits) {
    const struct {
        double amount;
        const char* text;
    } cases[] = {{0, "0,00 €"},           {5.5, "5,50 €"},
                 {45.5, "45,50 €"},       {0.1 + 0.2, "0,30 €"},
                 {999.995, "1.000,00 €"}, {765, "765,00 €"},
                 {1035, "1.035,00 €"},    {1234567.891, "1.234.567,89 €"},
                 {-30, "-30,00 €"}};
    for (const auto& amount : cases) {
        EXPECT_EQ(euroAmount(amount.amount), amount.text) << amount.amount;
        // A field shows the same figure without the sign.
        const std::string figure(amount.text);
        EXPECT_EQ(decimalAmount(amount.amount), figure.substr(0, figure.size() - 4))
            << amount.amount;
    }
    const struct {
        std::int64_t cents;
        const char* text;
    } exact[] = {{0, "0,00 €"},          {5, "0,05 €"},
                 {4550, "45,50 €"},      {99999, "999,99 €"},
                 {103500, "1.035,00 €"}, {123456789, "1.234.567,89 €"},
                 {-3000, "-30,00 €"},    {100'000'000'000, "1.000.000.000,00 €"}};
    for (const auto& amount : exact) {
        EXPECT_EQ(euroCents(amount.cents), amount.text) << amount.cents;
    }
    EXPECT_EQ(paidSummaryLine({23, 1035, 17, 765}), "Pagados: 23 · 1.035,00 €");
    EXPECT_EQ(pendingSummaryLine({23, 1035, 17, 765}), "Pendientes: 17 · 765,00 €");
    EXPECT_EQ(owedRowText("Pérez García, Ana", 3), "Pérez García, Ana · 3 meses");
    EXPECT_EQ(owedRowText("Pérez García, Ana", 1), "Pérez García, Ana");
    EXPECT_EQ(owedRowText("Pérez García, Ana", 0), "Pérez García, Ana");
}

}  // namespace
