// SPDX-License-Identifier: Apache-2.0
#include "services/PaymentsService.h"
#include "tests/services/ServiceTestSupport.h"

#include <optional>

namespace {

using PaymentsServiceTest = ServiceTest;

// Neither the client ids (12, 4, 9) nor the surnames are in sorted order, so a list sorted by
// either would fail the order checks.
const std::string threePayments =
    Json::array(
        {paymentJson(77, 12, "Zamora"), paymentJson(78, 4, "Abad"), paymentJson(79, 9, "Mora")})
        .dump();

TEST_F(PaymentsServiceTest, PendingListIgnoresThePaymentIdsAndKeepsTheOrder) {
    backend.on("GET", "/api/pagos/pendientes/4/3/2019").reply(200, threePayments);
    // Center 4, month 3 and year 2019 make up the path; user id 9 has no place in it.
    const Loaded<std::vector<PaymentRef>> loaded =
        PaymentsService::getPendingPayments(CenterId(4), UserId(9), 3, 2019);
    ASSERT_TRUE(loaded);
    const std::vector<PaymentRef>& payments = *loaded;
    ASSERT_EQ(payments.size(), 3u);
    const std::int64_t clientIds[] = {12, 4, 9};
    for (std::size_t i = 0; i < payments.size(); ++i) {
        // The answer carries 77, 78 and 79, yet a pending payment must come out with id 0.
        EXPECT_EQ(payments[i]->idPagoAbonado, 0);
        ASSERT_NE(payments[i]->idAbonado, nullptr);
        EXPECT_EQ(payments[i]->idAbonado->idAbonado, clientIds[i]);
        EXPECT_EQ(payments[i]->mes, 3);
        EXPECT_EQ(payments[i]->anio, 2019);
    }
    EXPECT_EQ(payments[0]->idAbonado->apellidos, "Zamora");
    EXPECT_EQ(payments[0]->idAbonado->email, "");
}

TEST_F(PaymentsServiceTest, PaidListReadsThePaymentIds) {
    backend.on("GET", "/api/pagos/abonados/4/12/2018").reply(200, threePayments);
    const Loaded<std::vector<PaymentRef>> loaded =
        PaymentsService::getPaidPayments(CenterId(4), UserId(9), 12, 2018);
    ASSERT_TRUE(loaded);
    const std::vector<PaymentRef>& payments = *loaded;
    ASSERT_EQ(payments.size(), 3u);
    // The same answer as in the pending test, but here its payment ids must be kept.
    EXPECT_EQ(payments[0]->idPagoAbonado, 77);
    EXPECT_EQ(payments[1]->idPagoAbonado, 78);
    EXPECT_EQ(payments[2]->idPagoAbonado, 79);
    EXPECT_EQ(payments[1]->idAbonado->apellidos, "Abad");
}

TEST_F(PaymentsServiceTest, PaidListNeedsEveryPaymentId) {
    Json withoutId = paymentJson(78, 4);
    withoutId.erase("idPagoAbonado");
    // Both lists get this one body, so only the way each reads it can make the results differ.
    const std::string body = Json::array({paymentJson(77, 12), withoutId}).dump();
    backend.on("GET", "/api/pagos/abonados/4/3/2019").reply(200, body);
    backend.on("GET", "/api/pagos/pendientes/4/3/2019").reply(200, body);
    EXPECT_FALSE(PaymentsService::getPaidPayments(CenterId(4), UserId(9), 3, 2019));
    // The payment without an id still counts here, while the paid list is refused as a whole.
    EXPECT_EQ(PaymentsService::getPendingPayments(CenterId(4), UserId(9), 3, 2019)->size(), 2u);
}

TEST_F(PaymentsServiceTest, OneBadPaymentGivesNoPaymentAtAll) {
    // Each variant breaks one rule: a client member is missing, a number comes as text, or a bare
    // id stands where the client object belongs.
    Json clientWithoutName = paymentJson(78, 4);
    clientWithoutName["idAbonado"].erase("nombre");
    Json monthAsText = paymentJson(78, 4);
    monthAsText["mes"] = "3";
    Json clientAsId = paymentJson(78, 4);
    clientAsId["idAbonado"] = 4;
    for (const Json& bad : {clientWithoutName, monthAsText, clientAsId}) {
        SCOPED_TRACE(bad.dump());
        // The good payment comes first, so a reader that kept what it had read before the bad one
        // would give one payment instead of a failure.
        backend.on("GET", "/api/pagos/pendientes/4/3/2019")
            .reply(200, Json::array({paymentJson(77, 12), bad}).dump());
        EXPECT_FALSE(PaymentsService::getPendingPayments(CenterId(4), UserId(9), 3, 2019));
    }
}

TEST_F(PaymentsServiceTest, RegistrationSendsTheClientIdAndMonthAsText) {
    backend.on("POST", "/api/pagos/crear").reply(200);
    ClientRef client = sampleClient();
    client->idAbonado = 12;
    EXPECT_TRUE(PaymentsService::createPayment(UserId(7), Payment::make(0, client, 3, 2019)));
    // Comparing parsed JSON leaves out layout and member order but still tells the text "3" from
    // the number 3.
    EXPECT_EQ(nlohmann::json::parse(backend.requests().at(0).body), Forms::payment(12, 3, 2019));
}

}  // namespace
