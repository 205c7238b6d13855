// SPDX-License-Identifier: Apache-2.0
#include "model/AmountCents.h"

#include <limits>

#include <gtest/gtest.h>

namespace {

TEST(AmountCents, TextsOfAmountsThatArePaid) {
    const struct {
        const char* text;
        std::optional<std::int64_t> cents;
    } cases[] = {
        {"45.5", 4550},
        {"45", 4500},
        {"45.50", 4550},
        {"0.05", 5},
        {"0", 0},
        {"007.10", 710},
        {"1000000000", 100'000'000'000},
        {"1000000000.00", 100'000'000'000},
        {"1000000000.01", std::nullopt},
        {"-1", std::nullopt},
        {"45.555", std::nullopt},
        {"1e3", std::nullopt},
        {".5", std::nullopt},
        {"45.", std::nullopt},
        {"", std::nullopt},
        {" 45", std::nullopt},
        {"45,5", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const auto& [text, cents] : cases) {
        EXPECT_EQ(parseCents(text), cents) << '"' << text << '"';
    }
}

TEST(AmountCents, NumbersOfWholeCents) {
    EXPECT_EQ(centsOfNumber(45.5), 4550);
    EXPECT_EQ(centsOfNumber(0.07), 7);
    EXPECT_EQ(centsOfNumber(0.1 + 0.2), std::nullopt);  // 0.30000000000000004
    EXPECT_EQ(centsOfNumber(-12.25), -1225);
    EXPECT_EQ(centsOfNumber(1e9), 100'000'000'000);
    EXPECT_EQ(centsOfNumber(1e9 + 0.01), std::nullopt);
    EXPECT_EQ(centsOfNumber(45.555), std::nullopt);
    EXPECT_EQ(centsOfNumber(std::numeric_limits<double>::infinity()), std::nullopt);
    EXPECT_EQ(centsOfNumber(std::numeric_limits<double>::quiet_NaN()), std::nullopt);
}

}  // namespace
