// SPDX-License-Identifier: Apache-2.0
#include "services/ReceiptsService.h"
#include "tests/services/ServiceTestSupport.h"

#include <optional>

namespace {

using ReceiptsServiceTest = ServiceTest;

// The first body names client 99 and the second names none; both fees must carry 12, the id in the
// request.
TEST_F(ReceiptsServiceTest, FeeReadCarriesTheRequestedClientNotTheAnswersOne) {
    const struct {
        const char* body;
        double importe;
    } cases[] = {
        {R"({"importe": 45.5, "periodicidad": "Mensual", "idAbonado": 99})", 45.5},
        {R"({"periodicidad": "Anual", "importe": 30})", 30.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        backend.on("GET", "/api/cuotas/12").reply(200, c.body);
        const Loaded<ReceiptRef> loaded =
            ReceiptsService::getReceiptForUser(UserId(7), ClientId(12));
        // Stops before the dereference below if the load failed.
        ASSERT_TRUE(loaded);
        const ReceiptRef& fee = *loaded;
        EXPECT_EQ(fee->idAbonado, 12);
        EXPECT_EQ(fee->importe, c.importe);
        EXPECT_EQ(fee->periodicidad, Json::parse(c.body)["periodicidad"]);
    }
}

TEST_F(ReceiptsServiceTest, AnUnreadFeeIsNothingAndNotFoundOnlyOn404) {
    // Even a well-formed fee fails under 500 or 201, and importe as the text "30" fails under 200.
    // Of these bodies just "sin cuota" prints an error line.
    const FailingAnswer cases[] = {
        {404, "", 0},
        {500, R"({"importe": 45.5, "periodicidad": "Mensual"})", 0},
        {201, R"({"importe": 45.5, "periodicidad": "Mensual"})", 0},
        {200, "sin cuota", 1},
        {200, R"({"importe": "30", "periodicidad": "Mensual"})", 0},
        {200, R"({"importe": 30})", 0},
        {200, R"({"importe": 30, "periodicidad": null})", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        backend.on("GET", "/api/cuotas/-12").reply(c.status, c.body);
        // Optional because the value is assigned inside the lambda whose output is captured.
        std::optional<Loaded<ReceiptRef>> fee;
        EXPECT_EQ(jsonErrorLines(
                      [&] { fee = ReceiptsService::getReceiptForUser(UserId(7), ClientId(-12)); }),
                  c.jsonErrors);
        EXPECT_FALSE(*fee);
        EXPECT_EQ(fee->status(), c.status);
        EXPECT_EQ(fee->notFound(), c.status == 404);
    }
}

TEST_F(ReceiptsServiceTest, CreationSendsTheFeeAsStrings) {
    backend.on("POST", "/api/cuotas/crear").reply(200);
    EXPECT_TRUE(
        ReceiptsService::createReceipt(UserId(7), std::make_shared<Receipt>(57, 30.0, "Mensual")));
    EXPECT_EQ(nlohmann::json::parse(backend.requests().at(0).body), Forms::receipt(57, "30.0"));
}

}  // namespace
