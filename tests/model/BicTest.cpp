// SPDX-License-Identifier: Apache-2.0
#include "model/sepa/Bic.h"

#include <gtest/gtest.h>

namespace {

TEST(Bic, Shapes) {
    struct Case {
        const char* bic;
        bool valid;
    };
    const Case cases[] = {
        {"CAIXESBB", true},
        {"CAIXESBBXXX", true},
        {"BSCHESMM", true},
        {"DEUTDEFF500", true},
        {"NTSBDEB1", true},  // a digit in the location
        {"CAIXESB", false},
        {"CAIXESBBXX", false},
        {"CAIXESBBXXXX", false},
        {"CAIXESBBxxx", false},
        {"caixesbb", false},
        {"CAI1ESBB", false},  // a digit in the bank code
        {"CAIXE5BB", false},  // a digit in the country
        {"CAIXESBB-XX", false},
        {"CAIXES0B", false},  // locations starting with 0 or 1, or ending in O, are not taken
        {"CAIXES1B", false},
        {"CAIXESBO", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(sepa::isValidBic(c.bic), c.valid) << c.bic;
}

}  // namespace
