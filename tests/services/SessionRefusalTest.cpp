// SPDX-License-Identifier: Apache-2.0
// The request frame notes an answer 401 to an operation of a signed-in manager, the backend's
// word that the session is over, and tells its observer once the exchange has returned.

#include "services/CenterService.h"
#include "services/CredentialsService.h"
#include "services/RequestFrame.h"
#include "tests/services/ServiceTestSupport.h"

namespace {

class SessionRefusalTest : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        RequestFrame::takeSessionRefusal();
        RequestFrame::onSessionRefused([this] {
            ++told;
            toldInsideAnExchange = toldInsideAnExchange || RequestFrame::exchangeUnderWay();
        });
    }
    void TearDown() override {
        RequestFrame::onSessionRefused(nullptr);
        RequestFrame::takeSessionRefusal();
    }

    int told = 0;
    bool toldInsideAnExchange = false;
};

TEST_F(SessionRefusalTest, A401ToAManagersOperationIsNotedUntilTaken) {
    backend.on("GET", "/api/centros/usuario/7").reply(401);
    EXPECT_EQ(CenterService::getCenter(UserId(7)).status(), 401);
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(toldInsideAnExchange);
    EXPECT_FALSE(RequestFrame::exchangeUnderWay());

    // Until the observer takes it, every exchange that ends tells it again.
    backend.on("GET", "/api/centros/usuario/7").reply(200, centerJson(5).dump());
    EXPECT_EQ((*CenterService::getCenter(UserId(7)))->idCentro, 5);
    EXPECT_EQ(told, 2);
    EXPECT_TRUE(RequestFrame::takeSessionRefusal());
    EXPECT_FALSE(RequestFrame::takeSessionRefusal());
    CenterService::getCenter(UserId(7));
    EXPECT_EQ(told, 2);
}

TEST_F(SessionRefusalTest, OtherRefusalsAndTheAccountOperationsDoNotEndASession) {
    backend.on("GET", "/api/centros/usuario/7").reply(403);
    CenterService::getCenter(UserId(7));
    backend.on("GET", "/api/centros/usuario/7").reply(404);
    CenterService::getCenter(UserId(7));
    // A refused sign-in or credential creation is a wrong password or a taken address.
    backend.on("POST", "/api/credenciales/login").reply(401);
    CredentialsService::login(Credentials::make(0, "ana@example.com", "mala"));
    backend.on("POST", "/api/credenciales/crear").reply(401);
    CredentialsService::createCredentials(Credentials::make(9, "ana@example.com", "x"));
    EXPECT_EQ(told, 0);
    EXPECT_FALSE(RequestFrame::takeSessionRefusal());
}

}  // namespace
