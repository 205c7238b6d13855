// SPDX-License-Identifier: Apache-2.0
#include "model/Center.h"

#include <gtest/gtest.h>

#include "tests/model/ReaderCases.h"
#include "tests/support/WireSamples.h"

namespace {

using samples::centerJson;

TEST(CenterReader, ReadsEveryMember) {
    Json json = centerJson(5);
    json["activo"] = false;
    const auto center = readJson(json.dump(), readCenter);
    ASSERT_TRUE(center);
    EXPECT_EQ((*center)->idCentro, 5);
    // Its body carries every other member (the bodies' own tests hold the body to the record).
    EXPECT_EQ(nlohmann::json::parse((*center)->jsonRepresentation()), Forms::center(7));
}

TEST(CenterReader, TakesOnlyTheExactForm) {
    std::vector<ReaderCase> cases = memberCases(centerJson());
    for (auto& c : notObjectCases()) cases.push_back(c);
    cases.push_back({"an array holding the centre", Json::array({centerJson()}).dump(), false});
    // A repeated member has to be made as text, since a JSON object in memory holds one value for
    // each name.
    cases.push_back({"idCentro twice", withDuplicate(centerJson(), "idCentro"), false});
    Json anyKind = centerJson();
    anyKind["tipoCentro"] = "Piscina municipal";
    cases.push_back({"any kind of centre", anyKind.dump(), true});
    expectCases(cases, readCenter);
}

}  // namespace
