// SPDX-License-Identifier: Apache-2.0
#include "model/Client.h"

#include <gtest/gtest.h>

#include "tests/model/ReaderCases.h"
#include "tests/platform/TimeZoneForTest.h"
#include "tests/support/WireSamples.h"

namespace {

using namespace samples;

// Each case spoils only the birth date, so a refusal can have no other cause. Only a padded,
// existing day with nothing around it is accepted: 1990-02-30 must not roll over to 2 March, and a
// blank on either side is not trimmed.
std::vector<ReaderCase> badDateCases(const Json& valid, const Wrap& wrap = asIs) {
    std::vector<ReaderCase> cases;
    for (const char* date : {"1990-5-12", "1990-05-12T00:00:00", "12/05/1990", "1990-02-30",
                             " 1990-05-12", "1990-05-12 ", ""}) {
        Json broken = valid;
        broken["fechaNacimiento"] = date;
        cases.push_back({std::string("date \"") + date + "\"", wrap(broken), false});
    }
    return cases;
}

TEST(ClientReader, ReadsEveryMember) {
    TimeZoneForTest zone("Europe/Madrid");
    const auto client = readJson(clientJson().dump(), readClient);
    ASSERT_TRUE(client);
    const Client& c = **client;
    // Its body carries every member (the bodies' own tests hold the body to the record).
    EXPECT_EQ(nlohmann::json::parse(c.jsonRepresentation()),
              Forms::client(3, "Ana", "García Pérez", 12));
    EXPECT_EQ(formatDate(c.fechaNacimiento.value(), DatePattern::dayAndTime),
              "1990-05-12T00:00:00");
}

TEST(ClientReader, BirthDateKeepsItsDayInEveryZone) {
    for (const char* name : {"Pacific/Kiritimati", "Pacific/Pago_Pago", "Europe/Madrid"}) {
        TimeZoneForTest zone(name);
        Json json = clientJson();
        json["fechaNacimiento"] = "2000-01-01";
        const auto client = readJson(json.dump(), readClient);
        ASSERT_TRUE(client) << name;
        EXPECT_EQ(formatDate((*client)->fechaNacimiento.value(), DatePattern::day), "2000-01-01")
            << name;
        EXPECT_NE((*client)->jsonRepresentation().find("\"2000-01-01\""), std::string::npos);
    }
}

TEST(ClientReader, AClientWithoutABirthDateReadsAndWritesNull) {
    Json json = clientJson();
    json["fechaNacimiento"] = nullptr;
    const auto client = readJson(json.dump(), readClient);
    ASSERT_TRUE(client);
    EXPECT_FALSE((*client)->fechaNacimiento.has_value());
    EXPECT_EQ(nlohmann::json::parse((*client)->jsonRepresentation()).at("fechaNacimiento"),
              nullptr);
}

TEST(ClientReader, TakesOnlyTheExactForm) {
    std::vector<ReaderCase> cases = memberCases(clientJson(), asIs, {}, {}, {"fechaNacimiento"});
    for (auto& c : notObjectCases()) cases.push_back(c);
    for (auto& c : badDateCases(clientJson())) cases.push_back(c);
    cases.push_back({"nombre twice", withDuplicate(clientJson(), "nombre"), false});
    Json fractional = clientJson();
    fractional["idAbonado"] = 12.5;
    cases.push_back({"fractional id", fractional.dump(), false});
    Json big = clientJson();
    big["idAbonado"] = 9223372036854775807LL;
    cases.push_back({"largest id", big.dump(), true});
    std::string huge = clientJson().dump();
    huge.replace(huge.find("12"), 2, "9223372036854775808");
    cases.push_back({"id beyond 64 bits", huge, false});
    expectCases(cases, readClient);
}

TEST(ClientListReader, KeepsTheBackendOrder) {
    // Neither the ids 2, 1, 3 nor the surnames B, A, C are in sorted order, so sorting by either
    // would show.
    const std::string json =
        Json::array({clientJson(2, "B"), clientJson(1, "A"), clientJson(3, "C")}).dump();
    const auto clients = readJson(json, readClients);
    ASSERT_TRUE(clients);
    ASSERT_EQ(clients->size(), 3u);
    EXPECT_EQ((*clients)[0]->apellidos, "B");
    EXPECT_EQ((*clients)[1]->apellidos, "A");
    EXPECT_EQ((*clients)[2]->apellidos, "C");
    EXPECT_EQ((*clients)[1]->idAbonado, 1);
}

TEST(ClientReader, MembersNamedLikeKnownOnesAreIgnored) {
    Json json = clientJson();
    // These names extend or shorten known ones, and their values have the wrong type. A reader
    // that compared only the start of a name would refuse the client or overwrite a member.
    json["nombreCompleto"] = 5;
    json["idAbonadoAnterior"] = "x";
    json["email2"] = nullptr;
    json["pai"] = 1;
    json["provinciaDeNacimientoDelAbonado"] = false;
    const auto client = readJson(json.dump(), readClient);
    ASSERT_TRUE(client);
    EXPECT_EQ((*client)->nombre, "Ana");
    EXPECT_EQ((*client)->idAbonado, 12);
    EXPECT_EQ((*client)->email, "ana@example.com");
    EXPECT_EQ((*client)->pais, "España");
    EXPECT_EQ((*client)->provincia, "Madrid");
    // With the real member gone, nombreCompleto must not stand in for it.
    json.erase("nombre");
    EXPECT_FALSE(readJson(json.dump(), readClient));
}

TEST(ClientListReader, ElementsMayOrderTheirMembersDifferently) {
    Json extra = clientJson(3, "C");
    extra["alta"] = "2019-01-01";
    // The second element has its members reversed and the third has one more, so a reader cannot
    // rely on positions seen in an earlier element.
    const std::string json =
        Json::array({clientJson(1, "A"), reversed(clientJson(2, "B")), extra, clientJson(4, "D")})
            .dump();
    const auto clients = readJson(json, readClients);
    ASSERT_TRUE(clients);
    ASSERT_EQ(clients->size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ((*clients)[i]->idAbonado, static_cast<std::int64_t>(i + 1));
        EXPECT_EQ((*clients)[i]->apellidos, std::string(1, static_cast<char>('A' + i)));
        EXPECT_EQ((*clients)[i]->email, "ana@example.com");
    }
}

TEST(ClientListReader, EmptyArrayIsAnEmptyList) {
    const auto clients = readJson("[]", readClients);
    ASSERT_TRUE(clients);
    EXPECT_TRUE(clients->empty());
}

TEST(ClientListReader, OneBadElementSpoilsTheWholeList) {
    const Wrap inList = [](const Json& element) { return afterValid(clientJson(), element); };
    std::vector<ReaderCase> cases = memberCases(clientJson(), inList, {}, {}, {"fechaNacimiento"});
    for (auto& c : notObjectCases(inList)) cases.push_back(c);
    for (auto& c : badDateCases(clientJson(), inList)) cases.push_back(c);
    cases.push_back({"bare number", "42", false});
    cases.push_back({"object instead of array", clientJson().dump(), false});
    cases.push_back({"null", "null", false});
    expectCases(cases, readClients);
}

TEST(EmbeddedClientReader, NeedsOnlyNameSurnamesPhoneAndBirthDate) {
    std::vector<ReaderCase> cases =
        memberCases(clientJson(), asIs, embeddedOptional, {"provincia"}, {"fechaNacimiento"});
    for (auto& c : notObjectCases()) cases.push_back(c);
    for (auto& c : badDateCases(clientJson())) cases.push_back(c);
    const Json minimal = {{"nombre", "Ana"},
                          {"apellidos", "Ruiz"},
                          {"numeroTelefono", ""},
                          {"fechaNacimiento", "1990-05-12"}};
    cases.push_back({"only the required members", minimal.dump(), true});
    expectCases(cases, readEmbeddedClient);
}

TEST(EmbeddedClientReader, AbsentMembersKeepTheirStartingValue) {
    Json json = clientJson(12);
    // Only some optional members are removed. The centre id 3 and the city are still read, so each
    // absent member falls back on its own.
    for (const char* key : {"direccion", "email", "idAbonado"}) json.erase(key);
    const auto client = readJson(json.dump(), readEmbeddedClient);
    ASSERT_TRUE(client);
    EXPECT_EQ((*client)->direccion, "");
    EXPECT_EQ((*client)->email, "");
    EXPECT_EQ((*client)->idAbonado, 0);
    EXPECT_EQ((*client)->idCentroDeportivo, 3);
    EXPECT_EQ((*client)->nombre, "Ana");
    EXPECT_EQ((*client)->ciudad, "Alcalá de Henares");
    // "provincia" is no member of this form: not read even when present.
    EXPECT_EQ((*client)->provincia, "");
}

}  // namespace
