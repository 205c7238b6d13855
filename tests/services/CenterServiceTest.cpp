// SPDX-License-Identifier: Apache-2.0
#include "services/CenterService.h"

#include "model/StoredSession.h"
#include "tests/services/ServiceTestSupport.h"
#include "tests/support/ScratchConfigHome.h"

#include <optional>

namespace {

using CenterServiceTest = ServiceTest;

// The numbers differ so that their sources can be told apart: the new id 3 comes from the answer,
// the manager stays 5 although the answer says 77, and the header carries the 9 passed as the
// user.
TEST_F(CenterServiceTest, CreationSendsTheGivenUserAndWritesTheNewIdIntoTheCenter) {
    backend.on("POST", "/api/centros/crear").reply(200, R"({"idCentro": 3, "idGestor": 77})");
    CenterRef center = sampleCenter(5);
    EXPECT_EQ(CenterService::createCenters(center, UserId(9)), center);
    EXPECT_EQ(center->idCentro, 3);
    EXPECT_EQ(center->idGestor, 5);
    EXPECT_EQ(backend.requests().at(0).header("idUsuario"), "9");
}

// The account creation's centre goes out in the session its credential creation started, not
// in the stored one (another user's, from an earlier sign-in), and in none when it got none.
TEST_F(CenterServiceTest, CreationSendsTheSessionItIsGivenInsteadOfTheStoredOne) {
    ScratchConfigHome configHome;
    CredentialsRef earlier = Credentials::make(4, "antes@example.com", "clave");
    earlier->token = "stored-token";
    StoredSession::write(*earlier);
    backend.on("POST", "/api/centros/crear").reply(200, R"({"idCentro": 3})");
    CenterService::createCenters(sampleCenter(9), UserId(9), "new-account-token");
    CenterService::createCenters(sampleCenter(9), UserId(9), "");
    // Without a third argument the stored session applies, and user 4 is the one it was written
    // for.
    CenterService::createCenters(sampleCenter(4), UserId(4));
    const std::vector<RecordedRequest> requests = backend.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].header("Authorization"), "Bearer new-account-token");
    EXPECT_EQ(requests[1].header("Authorization"), std::nullopt);
    EXPECT_EQ(requests[2].header("Authorization"), "Bearer stored-token");
}

TEST_F(CenterServiceTest, CreationAnsweredWithTextLeavesTheIdAsItWas) {
    backend.on("POST", "/api/centros/crear").reply(200, "creado");
    CenterRef center = sampleCenter();
    center->idCentro = 6;
    // The text is not JSON, which logs one error line and leaves the id at 6.
    EXPECT_EQ(jsonErrorLines([&] { CenterService::createCenters(center, UserId(9)); }), 1);
    EXPECT_EQ(center->idCentro, 6);
}

TEST_F(CenterServiceTest, LookupReadsEveryMemberOfTheCenter) {
    Json answer = centerJson(5);
    // A member the centre does not know must not make the lookup fail.
    answer["extra"] = Json::object({{"ignored", true}});
    backend.on("GET", "/api/centros/usuario/7").reply(200, answer.dump(2));
    const Loaded<CenterRef> loaded = CenterService::getCenter(UserId(7));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded.status(), 200);
    const CenterRef& center = *loaded;
    EXPECT_EQ(center->idCentro, 5);
    // Both sides are compared as parsed JSON, so the order of members and the spacing do not
    // matter.
    EXPECT_EQ(nlohmann::json::parse(center->jsonRepresentation()), Forms::center(7));
}

TEST_F(CenterServiceTest, AFailedLookupGivesNothingWithTheAnswersStatus) {
    Json withoutId = centerJson(5);
    withoutId.erase("idCentro");
    Json postalCodeAsNumber = centerJson(5);
    postalCodeAsNumber["codigoPostal"] = 8001;
    // Each row holds the status, the body and the number of JSON error lines expected. A body that
    // cannot be parsed logs one line; valid JSON of the wrong shape logs none. The row with 500
    // and a complete centre shows that the status decides before the body.
    const FailingAnswer cases[] = {
        {404, "", 0},
        {500, centerJson(5).dump(), 0},
        {200, "no es JSON", 1},
        {200, "", 1},
        {200, withoutId.dump(), 0},
        {200, postalCodeAsNumber.dump(), 0},
        {200, Json::array({centerJson(5)}).dump(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        backend.on("GET", "/api/centros/usuario/7").reply(c.status, c.body);
        // The optional only carries the result out of the lambda. The checks below dereference it
        // first, so they test the Loaded inside and not whether the optional is filled.
        std::optional<Loaded<CenterRef>> loaded;
        EXPECT_EQ(jsonErrorLines([&] { loaded = CenterService::getCenter(UserId(7)); }),
                  c.jsonErrors);
        EXPECT_FALSE(*loaded);
        EXPECT_EQ(loaded->status(), c.status);
        EXPECT_EQ(loaded->notFound(), c.status == 404);
    }
}

TEST_F(CenterServiceTest, ALookupWithoutAnswerGivesNothingWithStatusZero) {
    backend.on("GET", "/api/centros/usuario/7").closeWithoutAnswer();
    const Loaded<CenterRef> loaded = CenterService::getCenter(UserId(7));
    EXPECT_FALSE(loaded);
    // Zero is no HTTP status, so a broken connection can be told from every real answer, including
    // a 404.
    EXPECT_EQ(loaded.status(), 0);
    EXPECT_FALSE(loaded.notFound());
}

}  // namespace
