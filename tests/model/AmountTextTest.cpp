// SPDX-License-Identifier: Apache-2.0
#include "model/AmountText.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

TEST(AmountText, Table) {
    struct Case {
        double amount;
        const char* text;
    };
    // Rows stand on both sides of each switch of notation: 0.0001 stays plain but 0.00001 becomes
    // "1.0e-05", and 9999999999999998 stays plain but 1e16 becomes "1.0e+16".
    const Case cases[] = {
        {25, "25.0"},
        {25.5, "25.5"},
        {30, "30.0"},
        {0, "0.0"},
        {-0.0, "-0.0"},
        {-3, "-3.0"},
        {0.1, "0.1"},
        {45.99, "45.99"},
        {1234567.25, "1234567.25"},
        {1e15, "1000000000000000.0"},
        {9999999999999998.0, "9999999999999998.0"},
        {1e16, "1.0e+16"},
        {1e22, "1.0e+22"},
        {1.5e22, "1.5e+22"},
        {123456789012345680000.0, "1.2345678901234568e+20"},
        {-2.5e21, "-2.5e+21"},
        {1e-7, "1.0e-07"},
        {1.5e-7, "1.5e-07"},
        {0.0001, "0.0001"},
        {-0.00012, "-0.00012"},
        {0.00001, "1.0e-05"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {std::numeric_limits<double>::denorm_min(), "5.0e-324"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
    };
    for (const Case& c : cases) EXPECT_EQ(amountText(c.amount), c.text) << c.amount;
}

// Any finite double: a point with a digit on each side, and the text reads back exactly.
TEST(AmountText, ReadsBackAsTheSameDouble) {
    // The fixed seed repeats the same sequence on each run, so a failure can be reproduced.
    std::mt19937_64 random(7);
    for (int i = 0; i < 20000; ++i) {
        double amount;
        const std::uint64_t bits = random();
        std::memcpy(&amount, &bits, sizeof amount);
        // An exponent of all ones means NaN or infinity, whose texts have no point; the table
        // covers those.
        if (!std::isfinite(amount)) continue;
        const std::string text = amountText(amount);
        const auto point = text.find('.');
        ASSERT_NE(point, std::string::npos) << text;
        ASSERT_GT(point, 0u) << text;
        ASSERT_TRUE(std::isdigit(static_cast<unsigned char>(text[point - 1]))) << text;
        // If the point came last, this index would read the string's terminating zero, which is no
        // digit.
        ASSERT_TRUE(std::isdigit(static_cast<unsigned char>(text[point + 1]))) << text;
        ASSERT_EQ(std::strtod(text.c_str(), nullptr), amount) << text;
    }
}

}  // namespace
