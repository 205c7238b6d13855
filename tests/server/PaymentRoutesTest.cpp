// SPDX-License-Identifier: Apache-2.0
// Monthly payments, against the real server on both engines.

#include <gtest/gtest.h>

#include "tests/server/support/ServerFixture.h"
#include "tests/server/support/Snapshot.h"

namespace {

// Sends payments to the HTTP API as one manager and checks the statuses and JSON that come back.
// SetUp signs up the manager and three clients whose surnames run Abad, Bravo, Cano, so the tests
// can name list entries by position. pay posts a payment without asserting, so that refusals can
// be expected of it, while list reads one month of the manager's centre and expects success. The
// tests usually write first and then read a list back, since a status alone would not show what
// was stored.
class PaymentRoutesTest : public ServerTest {
protected:
    // A skip or a fatal assertion in the base SetUp returns only from that function, so the guard
    // keeps this one from sending requests after it.
    void SetUp() override {
        ServerTest::SetUp();
        if (!IsSkipped() && !HasFatalFailure()) {
            manager = createManager("pagos@correo.example");
            ana = createClient(manager, "Ana", "Abad");
            bruno = createClient(manager, "Bruno", "Bravo");
            carla = createClient(manager, "Carla", "Cano");
        }
    }

    ApiAnswer pay(std::int64_t client, std::int64_t mes, std::int64_t anio) {
        return api->post("/api/pagos/crear", Forms::payment(client, mes, anio), manager.user);
    }

    // which is the route's own word, "abonados" or "pendientes". A refusal expected of these
    // routes has to go through api->get, because a status other than 200 counts as a failure here.
    nlohmann::json list(const char* which, std::int64_t mes, std::int64_t anio) {
        const ApiAnswer answer =
            api->get(std::string("/api/pagos/") + which + "/" + std::to_string(manager.centre) +
                         "/" + std::to_string(mes) + "/" + std::to_string(anio),
                     manager.user);
        EXPECT_EQ(answer.status, 200) << answer.text;
        return answer.json();
    }

    Manager manager;
    std::int64_t ana = 0;
    std::int64_t bruno = 0;
    std::int64_t carla = 0;
};

TEST_P(PaymentRoutesTest, PaidAndPendingListsSplitTheCentersClientsByMonth) {
    // Carla pays her fee, Ana (without a fee) the amount she names; Bruno owes his fee.
    for (const auto& [client, fee] : {std::pair{carla, "30.0"}, {bruno, "22.5"}}) {
        // The fees must be in place before the payments: Carla's names no amount and is expected
        // below with her 30.0.
        ASSERT_EQ(api->post("/api/cuotas/crear", Forms::receipt(client, fee), manager.user).status,
                  200);
    }
    // Months after the clients joined: all three are there.
    const ApiAnswer carlaPaid = pay(carla, 3, 2099);
    // The amount travels as the text "45.5" and is expected back as the number 45.5.
    nlohmann::json named = Forms::payment(ana, 3, 2099);
    named["importe"] = "45.5";
    const ApiAnswer anaPaid = api->post("/api/pagos/crear", named, manager.user);
    ASSERT_EQ(carlaPaid.status, 200) << carlaPaid.text;
    ASSERT_EQ(anaPaid.status, 200) << anaPaid.text;
    // Bruno's payments share the year or the month with March 2099, but not both, so he must still
    // be pending there.
    ASSERT_EQ(pay(bruno, 4, 2099).status, 200);  // another month
    ASSERT_EQ(pay(bruno, 3, 2100).status, 200);  // another year

    const nlohmann::json paid = list("abonados", 3, 2099);
    // In the clients' alphabetical order, whichever was paid first.
    const nlohmann::json expectedPaid = nlohmann::json::array({
        {{"idPagoAbonado", anaPaid.json().at("idPagoAbonado")},
         {"idAbonado", Forms::client(manager.centre, "Ana", "Abad", ana)},
         {"mes", 3},
         {"anio", 2099},
         {"importe", 45.5},
         {"metodo", "manual"}},
        {{"idPagoAbonado", carlaPaid.json().at("idPagoAbonado")},
         {"idAbonado", Forms::client(manager.centre, "Carla", "Cano", carla)},
         {"mes", 3},
         {"anio", 2099},
         {"importe", 30.0},
         {"metodo", "manual"}},
    });
    // Whole documents are compared, so an extra or missing key fails as well as a wrong value.
    EXPECT_EQ(paid, expectedPaid);

    const nlohmann::json pending = list("pendientes", 3, 2099);
    // A pending entry has no payment id and no method, as nothing has been paid yet.
    const nlohmann::json expectedPending = nlohmann::json::array({
        {{"idAbonado", Forms::client(manager.centre, "Bruno", "Bravo", bruno)},
         {"mes", 3},
         {"anio", 2099},
         {"importe", 22.5}},
    });
    EXPECT_EQ(pending, expectedPending);

    // Nobody paid May 2099: the answer is an empty array with status 200, not an error.
    EXPECT_EQ(list("abonados", 5, 2099), nlohmann::json::array());
    // Due: each client's fee, and 0 from a client without one.
    std::vector<double> due;
    for (const nlohmann::json& payment : list("pendientes", 5, 2099)) {
        due.push_back(payment.at("importe").get<double>());
    }
    // Ana comes first with 0.0: the 45.5 she named for March was that payment's amount and did not
    // become her fee.
    EXPECT_EQ(due, (std::vector<double>{0.0, 22.5, 30.0}));
}

TEST_P(PaymentRoutesTest, AnAmountThatIsNoAmountToPayIsRefused) {
    // In turn: below zero, three decimals, one cent over the largest amount, an exponent, empty
    // text and a word.
    for (const char* importe : {"-1", "45.555", "1000000000.01", "1e3", "", "cuarenta"}) {
        nlohmann::json body = Forms::payment(ana, 3, 2099);
        body["importe"] = importe;
        const ApiAnswer answer = api->post("/api/pagos/crear", body, manager.user);
        EXPECT_EQ(answer.status, 400) << importe;
        // The message must name the field in double quotes, so that the refusal is known to be
        // about the amount and not another part of the body.
        EXPECT_NE(answer.json().at("error").get<std::string>().find("\"importe\""),
                  std::string::npos)
            << answer.text;
    }
    EXPECT_EQ(list("abonados", 3, 2099), nlohmann::json::array());
    // The same client and month as the refused attempts: none of them may have taken the month.
    nlohmann::json largest = Forms::payment(ana, 3, 2099);
    largest["importe"] = "1000000000.00";
    ASSERT_EQ(api->post("/api/pagos/crear", largest, manager.user).status, 200);
    EXPECT_EQ(list("abonados", 3, 2099).at(0).at("importe"), 1e9);
}

TEST_P(PaymentRoutesTest, SecondPaymentOfTheSameClientAndMonthIsRefused) {
    ASSERT_EQ(pay(ana, 12, 2018).status, 200);
    EXPECT_EQ(pay(ana, 12, 2018).status, 409);
    // The month before is free, so the 409 belongs to the pair of client and month, not to the
    // client.
    EXPECT_EQ(pay(ana, 11, 2018).status, 200);
    EXPECT_EQ(list("abonados", 12, 2018).size(), 1u);
}

TEST_P(PaymentRoutesTest, MonthsAndYearsOutOfRangeAreRefused) {
    const struct {
        std::int64_t mes;
        std::int64_t anio;
    } cases[] = {{0, 2019}, {13, 2019}, {-1, 2019}, {1, 999}, {1, 10000}, {1, -2019}};
    const std::string center = std::to_string(manager.centre);
    for (const auto& attempt : cases) {
        const std::string month = std::to_string(attempt.mes) + "/" + std::to_string(attempt.anio);
        EXPECT_EQ(pay(ana, attempt.mes, attempt.anio).status, 400) << month;
        // Both lists must apply the same limits as the payment route, and are asked directly
        // because list expects a 200.
        EXPECT_EQ(api->get("/api/pagos/abonados/" + center + "/" + month, manager.user).status, 400)
            << month;
        EXPECT_EQ(api->get("/api/pagos/pendientes/" + center + "/" + month, manager.user).status,
                  400)
            << month;
    }
    // The outermost accepted values, January of 1000 and December of 9999, next to the refused
    // years 999 and 10000.
    EXPECT_EQ(pay(ana, 1, 1000).status, 200);
    EXPECT_EQ(pay(ana, 12, 9999).status, 200);
}

TEST_P(PaymentRoutesTest, PaymentOfAnUnknownClientIsRefused) {
    EXPECT_EQ(pay(carla + 1000, 1, 2020).status, 404);
    EXPECT_EQ(list("abonados", 1, 2020), nlohmann::json::array());
}

TEST_P(PaymentRoutesTest, VoidedPaymentIsKeptButTheMonthIsPendingAndPayableAgain) {
    const ApiAnswer paid = pay(ana, 3, 2099);
    ASSERT_EQ(paid.status, 200) << paid.text;
    ASSERT_EQ(pay(bruno, 3, 2099).status, 200);
    const std::string path =
        "/api/pagos/" + std::to_string(paid.json().at("idPagoAbonado").get<std::int64_t>());
    // Counted after both payments, so that a row deleted by the void would show as a difference.
    const auto rowsBefore = rowCounts(database->location());

    const ApiAnswer voided = api->del(path, manager.user);
    EXPECT_EQ(voided.status, 200) << voided.text;
    EXPECT_EQ(voided.json(), nlohmann::json::object());
    const nlohmann::json paidList = list("abonados", 3, 2099);
    // The size is asserted first because indexing a const JSON array past its end is undefined.
    ASSERT_EQ(paidList.size(), 1u);
    EXPECT_EQ(paidList[0].at("idAbonado").at("idAbonado"), bruno);
    const nlohmann::json pending = list("pendientes", 3, 2099);
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].at("idAbonado").at("idAbonado"), ana);
    EXPECT_EQ(pending[1].at("idAbonado").at("idAbonado"), carla);
    // The voided payment stays in the database.
    EXPECT_EQ(rowCounts(database->location()).at("payments"), rowsBefore.at("payments"));

    // Voided already: refused, nothing changes.
    EXPECT_EQ(api->del(path, manager.user).status, 404);
    EXPECT_EQ(list("pendientes", 3, 2099).size(), 2u);

    // The month can be paid again, once.
    const ApiAnswer again = pay(ana, 3, 2099);
    ASSERT_EQ(again.status, 200) << again.text;
    EXPECT_NE(again.json().at("idPagoAbonado"), paid.json().at("idPagoAbonado"));
    EXPECT_EQ(pay(ana, 3, 2099).status, 409);
    // Bruno's payment and Ana's new one; her voided one is not listed. Only Carla is left pending.
    EXPECT_EQ(list("abonados", 3, 2099).size(), 2u);
    EXPECT_EQ(list("pendientes", 3, 2099).size(), 1u);
}

TEST_P(PaymentRoutesTest, VoidOfAnUnknownPaymentIsRefused) {
    // A live payment for the refused voids to leave alone, checked at the end.
    ASSERT_EQ(pay(ana, 1, 2020).status, 200);
    // A negative id and zero get the same 404 as an id that no payment has.
    for (const char* path : {"/api/pagos/987654", "/api/pagos/-1", "/api/pagos/0"}) {
        const ApiAnswer answer = api->del(path, manager.user);
        EXPECT_EQ(answer.status, 404) << path << ": " << answer.text;
        EXPECT_TRUE(answer.json().at("error").is_string()) << path;
    }
    EXPECT_EQ(list("abonados", 1, 2020).size(), 1u);
}

CENTRO_ENGINE_TESTS(PaymentRoutesTest);

}  // namespace
