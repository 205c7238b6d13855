// SPDX-License-Identifier: Apache-2.0
#include "model/sepa/CreditorIdentifier.h"

#include <gtest/gtest.h>

namespace {

TEST(CreditorIdentifier, ComputedFromTheNationalIdentifier) {
    EXPECT_EQ(sepa::creditorIdentifier("ES", "B85626240"), "ES77000B85626240");
    // The business code takes no part in the check digits.
    EXPECT_EQ(sepa::creditorIdentifier("ES", "B85626240", "ZZZ"), "ES77ZZZB85626240");
    EXPECT_EQ(sepa::creditorIdentifier("DE", "09999999999", "ZZZ"), "DE98ZZZ09999999999");
    // Parts not of their shape give nothing.
    EXPECT_EQ(sepa::creditorIdentifier("es", "B85626240"), "");
    EXPECT_EQ(sepa::creditorIdentifier("ES", "b85626240"), "");
    EXPECT_EQ(sepa::creditorIdentifier("ES", ""), "");
    EXPECT_EQ(sepa::creditorIdentifier("ES", "B85626240", "00"), "");
    EXPECT_EQ(sepa::creditorIdentifier("ES", "B8562-6240"), "");
}

TEST(CreditorIdentifier, ValidAndInvalid) {
    struct Case {
        const char* identifier;
        bool valid;
    };
    const Case cases[] = {
        {"ES77000B85626240", true},
        {"ES77ZZZB85626240", true},
        {"DE98ZZZ09999999999", true},
        {"ES78000B85626240", false},  // check digit changed
        {"ES77000B85626241", false},  // NIF changed
        {"ES77000B8562624", false},   // a NIF too short
        {"ES77000B856262400", false},
        {"DE98ZZZ09999999990", false},
        {"es77000b85626240", false},  // not normalised
        {"ES77 000 B85626240", false},
        {"ESAB000B85626240", false},
        {"ES77000", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sepa::isValidCreditorIdentifier(c.identifier), c.valid) << c.identifier;
    }
}

}  // namespace
