// SPDX-License-Identifier: Apache-2.0
#include "model/Receipt.h"

#include <gtest/gtest.h>

#include "tests/model/ReaderCases.h"
#include "tests/support/WireSamples.h"

namespace {

using samples::receiptJson;

// Checks that readReceipt takes the amount as a double and the periodicity as text, skips the
// client id, and refuses forms that differ in a needed member. The texts pass through readJson,
// whose optional is empty on refusal.
TEST(ReceiptReader, ReadsIntegralAndFractionalAmounts) {
    struct Case {
        Json importe;
        double expected;
    };
    for (const Case& c :
         {Case{30, 30.0}, Case{45.5, 45.5}, Case{0, 0.0}, Case{-2.25, -2.25}, Case{1e22, 1e22}}) {
        const auto receipt = readJson(receiptJson(c.importe).dump(), readReceipt);
        ASSERT_TRUE(receipt) << c.importe;
        EXPECT_EQ((*receipt)->importe, c.expected);
        EXPECT_EQ((*receipt)->periodicidad, "Mensual");
    }
}

TEST(ReceiptReader, LeavesTheFeesOwnClientIdUnread) {
    // The sample carries an idAbonado, yet the field must keep its 0.
    const auto receipt = readJson(receiptJson().dump(), readReceipt);
    ASSERT_TRUE(receipt);
    EXPECT_EQ((*receipt)->idAbonado, 0);
}

TEST(ReceiptReader, TakesOnlyTheExactForm) {
    std::vector<ReaderCase> cases = memberCases(receiptJson(), asIs, {}, {"idAbonado"});
    for (auto& c : notObjectCases()) cases.push_back(c);
    cases.push_back({"amount as the string 30", receiptJson("30").dump(), false});
    cases.push_back({"amount as the string 30.0", receiptJson("30.0").dump(), false});
    // Written as raw text because a Json number could not hold 1e400: doubles end near 1.8e308.
    cases.push_back(
        {"amount beyond a double", R"({"importe":1e400,"periodicidad":"Mensual"})", false});
    expectCases(cases, readReceipt);
}

}  // namespace
