// SPDX-License-Identifier: Apache-2.0
// Members a reader does not use must still be JSON: a body is either JSON or it is not, whatever
// the reader takes from it.
#include "model/Client.h"
#include "model/IdAnswer.h"
#include "model/Payment.h"

#include <gtest/gtest.h>

#include "tests/model/ReaderCases.h"
#include "tests/support/WireSamples.h"

namespace {

using namespace samples;

// The object's text with one more member, written as given, in front.
std::string withMember(const Json& object, std::string_view member) {
    std::string text = object.dump();
    text.insert(1, std::string(member) + ",");
    return text;
}

// Unused members that are JSON (readable) and that are not.
const ReaderCase unusedMembers[] = {
    {"nested values", R"("extra": {"a": [1, -2.5e3, "x\u00e9", true, false, null], "b": {}})",
     true},
    {"escaped key", R"("ex\"tra\u0041": [])", true},
    {"not a value", R"("extra": ()", false},
    {"array missing an element", R"("extra": [1,])", false},
    {"array closed by a brace", R"("extra": [1, 2})", false},
    {"member without a value", R"("extra": {"a": })", false},
    {"member without a colon", R"("extra": {"a" 1})", false},
    {"elements without a comma", R"("extra": [1 2])", false},
    {"bad escape", R"("extra": "a\qb")", false},
    {"bad escape in a key", R"("ex\qtra": 1)", false},
    {"bad escape in a nested key", R"("extra": {"a\q": 1})", false},
    {"broken literal", R"("extra": tru)", false},
    {"number with a leading zero", R"("extra": 01)", false},
    {"number without digits after the point", R"("extra": 1.)", false},
    {"bare word", R"("extra": nombre)", false},
};

TEST(UnusedMembers, ARecordReadsOnlyWhenTheyAreJson) {
    for (const ReaderCase& c : unusedMembers) {
        EXPECT_EQ(readJson(withMember(clientJson(), c.json), readClient).has_value(), c.readable)
            << c.name;
    }
}

TEST(UnusedMembers, AListReadsOnlyWhenTheyAreJsonInEveryElement) {
    for (const ReaderCase& c : unusedMembers) {
        const std::string list =
            "[" + clientJson().dump() + "," + withMember(clientJson(13), c.json) + "]";
        EXPECT_EQ(readJson(list, readClients).has_value(), c.readable) << c.name;
    }
}

TEST(UnusedMembers, AnEmbeddedClientReadsOnlyWhenItsIgnoredMembersAreJson) {
    for (const ReaderCase& c : unusedMembers) {
        Json payment = paymentJson();
        payment["idAbonado"].erase("provincia");  // an ignored member of the embedded client
        std::string text = payment.dump();
        const std::string client = payment["idAbonado"].dump();
        text.replace(text.find(client), client.size(), withMember(payment["idAbonado"], c.json));
        EXPECT_EQ(readJson("[" + text + "]", readPaidPayments).has_value(), c.readable) << c.name;
    }
}

TEST(UnusedMembers, AnIdAnswerReadsOnlyWhenTheyAreJson) {
    for (const ReaderCase& c : unusedMembers) {
        EXPECT_EQ(
            readJson(withMember({{"idUsuario", 42}}, c.json), readIdUsuarioAnswer).has_value(),
            c.readable)
            << c.name;
    }
}

// Of an id named twice the last counts, but the first must be JSON as well.
TEST(UnusedMembers, AnIdNamedTwiceReadsOnlyWhenBothAreJson) {
    const struct {
        const char* json;
        std::optional<std::int64_t> id;
    } cases[] = {
        {R"({"idUsuario": "x", "idUsuario": 4})", 4},
        {R"({"idUsuario": 1.5, "idUsuario": 4})", 4},
        {R"({"idUsuario": 4, "idUsuario": [1]})", std::nullopt},
        {R"({"idUsuario": 5., "idUsuario": 4})", std::nullopt},
        {R"({"idUsuario": 0x5, "idUsuario": 4})", std::nullopt},
        {R"({"idUsuario": [1,], "idUsuario": 4})", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(readJson(c.json, readIdUsuarioAnswer), c.id) << c.json;
}

}  // namespace
