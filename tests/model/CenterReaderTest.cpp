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
    const Center& c = **center;
    EXPECT_EQ(c.idCentro, 5);
    EXPECT_EQ(c.idGestor, 7);
    EXPECT_EQ(c.nombreCentro, "Centro Norte");
    EXPECT_EQ(c.tipoCentro, "Box de Crossfit");
    EXPECT_EQ(c.direccion, "Av. Diagonal 10");
    EXPECT_EQ(c.ciudad, "Barcelona");
    EXPECT_EQ(c.provincia, "Barcelona");
    EXPECT_EQ(c.pais, "España");
    EXPECT_EQ(c.codigoPostal, "08001");
    EXPECT_TRUE(c.privado);
    EXPECT_EQ(c.numeroTelefono, "934000000");
    EXPECT_EQ(c.emailContacto, "norte@example.com");
}

TEST(CenterReader, TakesOnlyTheExactForm) {
    std::vector<ReaderCase> cases = memberCases(centerJson());
    for (auto& c : notObjectCases()) cases.push_back(c);
    cases.push_back({"an array holding the centre", Json::array({centerJson()}).dump(), false});
    cases.push_back({"idCentro twice", withDuplicate(centerJson(), "idCentro"), false});
    Json anyKind = centerJson();
    anyKind["tipoCentro"] = "Piscina municipal";
    cases.push_back({"any kind of centre", anyKind.dump(), true});
    expectCases(cases, readCenter);
}

}  // namespace
