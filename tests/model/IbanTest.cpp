// SPDX-License-Identifier: Apache-2.0
#include "model/sepa/Iban.h"

#include <gtest/gtest.h>

namespace {

TEST(Iban, ValidAndInvalid) {
    struct Case {
        const char* iban;
        bool valid;
    };
    const Case cases[] = {
        {"ES9121000418450200051332", true},
        {"ES7921000813610123456789", true},
        {"ES6000491500051234567892", true},
        {"DE89370400440532013000", true},
        {"GB82WEST12345698765432", true},
        {"FR1420041010050500013M02606", true},
        {"NL91ABNA0417164300", true},
        {"BE68539007547034", true},
        {"IT60X0542811101000000123456", true},
        {"PT50000201231234567890154", true},
        {"NO9386011117947", true},
        {"MT84MALT011000012345MTLCAST001S", true},
        // Outside SEPA: the generic shape and the check digits.
        {"SA0380000000608010167519", true},
        {"XK051212012345678906", true},
        // One digit changed, check digits swapped.
        {"ES9121000418450200051333", false},
        {"ES9121000418450200051322", false},
        {"ES1921000418450200051332", false},
        {"DE89370400440532013001", false},
        // Right check digits, wrong length for Spain; letters in a Spanish account number.
        {"ES982100041845020005133", false},
        {"ES75210004184502000513320", false},
        {"ES542100041845020005133A", false},
        // Not normalised, or not an IBAN at all.
        {"ES91 2100 0418 4502 0005 1332", false},
        {"es9121000418450200051332", false},
        {"", false},
        {"ES91", false},
        {"E59121000418450200051332", false},
        {"ESX121000418450200051332", false},
        {"ES91210004184502000513-2", false},
    };
    for (const Case& c : cases) EXPECT_EQ(sepa::isValidIban(c.iban), c.valid) << c.iban;
}

TEST(Iban, NormalisedThenGrouped) {
    const std::string iban = sepa::normalizedIban(" es91 2100 0418 4502 0005 1332 ");
    EXPECT_EQ(iban, "ES9121000418450200051332");
    EXPECT_TRUE(sepa::isValidIban(iban));
    EXPECT_EQ(sepa::ibanInGroups(iban), "ES91 2100 0418 4502 0005 1332");
    EXPECT_EQ(sepa::ibanInGroups("NO9386011117947"), "NO93 8601 1117 947");
    EXPECT_EQ(sepa::ibanInGroups(""), "");
    // Only spaces and case change: a stray character stays to be refused.
    EXPECT_EQ(sepa::normalizedIban("ES91-2100"), "ES91-2100");
}

}  // namespace
