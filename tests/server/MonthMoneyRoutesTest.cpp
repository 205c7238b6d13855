// SPDX-License-Identifier: Apache-2.0
// The month's summary, the months owed and the month a client joined, against the real server
// on both engines. The fixture's months count back from the current one, as the debts do.

#include <gtest/gtest.h>

#include <ctime>
#include <optional>

#include "server/storage/OpenDatabase.h"
#include "tests/server/support/ServerFixture.h"

namespace {

struct Month {
    std::int64_t mes = 0;
    std::int64_t anio = 0;
};

// The month `back` months before the current one of the local clock.
Month monthsAgo(int back) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::int64_t index = (local.tm_year + 1900) * 12 + local.tm_mon - back;
    return {index % 12 + 1, index / 12};
}

nlohmann::json monthsJson(std::initializer_list<int> backs) {
    nlohmann::json months = nlohmann::json::array();
    for (const int back : backs) {
        const Month month = monthsAgo(back);
        months.push_back({{"mes", month.mes}, {"anio", month.anio}});
    }
    return months;
}

class MonthMoneyRoutesTest : public ServerTest {
protected:
    // Ana and Eva were there before creation months were kept; Bruno joined two months ago,
    // Dani last month, Carla this month.
    void SetUp() override {
        ServerTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        manager = createManager("cuentas@correo.example");
        ana = createClient(manager, "Ana", "Abad");
        bruno = createClient(manager, "Bruno", "Bravo");
        carla = createClient(manager, "Carla", "Cano");
        dani = createClient(manager, "Dani", "Díaz");
        eva = createClient(manager, "Eva", "Esteban");
        setFee(ana, "30.0");
        setFee(bruno, "45.5");
        setFee(bruno, "50.0");  // changed: the current fee counts
        setFee(carla, "25.0");
        setFee(dani, "40.0");
        setFee(eva, "22.5");
        for (const auto& [client, back] : {std::pair{ana, 3}, {ana, 1}, {bruno, 2}, {carla, 0}}) {
            pay(client, back);
            if (HasFatalFailure()) return;
        }

        setCreated({{ana, std::nullopt}, {eva, std::nullopt}, {bruno, 2}, {dani, 1}});
    }

    // Sets the clients' created months (`back` months ago, or none) in the database itself,
    // with the server stopped.
    void setCreated(std::initializer_list<std::pair<std::int64_t, std::optional<int>>> clients) {
        api.reset();
        server.reset();
        std::string error;
        const auto storage = openDatabase(database->location(), error);
        ASSERT_TRUE(storage) << error;
        ASSERT_TRUE(storage->transaction(TransactionKind::write, [&](SqlSession& sql) {
            for (const auto& [client, back] : clients) {
                SqlValue created;
                if (back) {
                    const Month month = monthsAgo(*back);
                    created = month.anio * 100 + month.mes;
                }
                sql.query("UPDATE clients SET created_month = $2 WHERE id = $1", {client, created});
            }
            return true;
        }));
        startServer();
    }

    void pay(std::int64_t client, int back) {
        const Month month = monthsAgo(back);
        const ApiAnswer paid = api->post(
            "/api/pagos/crear", Forms::payment(client, month.mes, month.anio), manager.user);
        ASSERT_EQ(paid.status, 200) << paid.text;
    }

    // Voids the client's payment of the month `back` months ago.
    void voidPayment(std::int64_t client, int back) {
        for (const nlohmann::json& payment : get(monthPath("abonados", back))) {
            if (payment.at("idAbonado").at("idAbonado") != client) continue;
            const std::string id = std::to_string(payment.at("idPagoAbonado").get<std::int64_t>());
            ASSERT_EQ(api->del("/api/pagos/" + id, manager.user).status, 200);
            return;
        }
        FAIL() << "no payment " << back << " months ago";
    }

    // The months owed after SetUp: Ana's first month is the first she paid; Eva never paid, so
    // she owes this month only; Carla owes nothing.
    nlohmann::json debtsOfTheSetUp() const {
        return nlohmann::json::array({
            {{"idAbonado", ana}, {"meses", monthsJson({2, 0})}},
            {{"idAbonado", bruno}, {"meses", monthsJson({1, 0})}},
            {{"idAbonado", dani}, {"meses", monthsJson({1, 0})}},
            {{"idAbonado", eva}, {"meses", monthsJson({0})}},
        });
    }

    void setFee(std::int64_t client, const char* importe) {
        ASSERT_EQ(
            api->post("/api/cuotas/crear", Forms::receipt(client, importe), manager.user).status,
            200);
    }

    nlohmann::json get(const std::string& path) {
        const ApiAnswer answer = api->get(path, manager.user);
        EXPECT_EQ(answer.status, 200) << path << ": " << answer.text;
        return answer.json();
    }

    std::string monthPath(const char* which, int back) {
        const Month month = monthsAgo(back);
        return std::string("/api/pagos/") + which + "/" + std::to_string(manager.centre) + "/" +
               std::to_string(month.mes) + "/" + std::to_string(month.anio);
    }

    Manager manager;
    std::int64_t ana = 0, bruno = 0, carla = 0, dani = 0, eva = 0;
};

TEST_P(MonthMoneyRoutesTest, PendingListHoldsOnlyClientsThereThatMonth) {
    const struct {
        int back;
        std::vector<std::int64_t> pending;
    } cases[] = {
        {3, {eva}},  // only those from before; Ana paid
        {2, {ana, eva}},
        {1, {bruno, dani, eva}},
        {0, {ana, bruno, dani, eva}},
    };
    for (const auto& month : cases) {
        std::vector<std::int64_t> ids;
        for (const nlohmann::json& payment : get(monthPath("pendientes", month.back))) {
            ids.push_back(payment.at("idAbonado").at("idAbonado").get<std::int64_t>());
        }
        EXPECT_EQ(ids, month.pending) << month.back << " months ago";
    }
}

TEST_P(MonthMoneyRoutesTest, SummaryCountsAndAddsTheMonthsFees) {
    const struct {
        int back;
        nlohmann::json summary;
    } cases[] = {
        {3,
         {{"pagados", 1}, {"importePagado", 30.0}, {"pendientes", 1}, {"importePendiente", 22.5}}},
        {2,
         {{"pagados", 1}, {"importePagado", 50.0}, {"pendientes", 2}, {"importePendiente", 52.5}}},
        {1,
         {{"pagados", 1}, {"importePagado", 30.0}, {"pendientes", 3}, {"importePendiente", 112.5}}},
        {0,
         {{"pagados", 1}, {"importePagado", 25.0}, {"pendientes", 4}, {"importePendiente", 142.5}}},
    };
    for (const auto& month : cases) {
        EXPECT_EQ(get(monthPath("resumen", month.back)), month.summary)
            << month.back << " months ago";
    }
    // A month before anyone joined but those always there, and outside the months.
    const std::string center = std::to_string(manager.centre);
    EXPECT_EQ(get("/api/pagos/resumen/" + center + "/1/1990"),
              nlohmann::json({{"pagados", 0},
                              {"importePagado", 0.0},
                              {"pendientes", 2},
                              {"importePendiente", 52.5}}));
    EXPECT_EQ(api->get("/api/pagos/resumen/" + center + "/13/2024", manager.user).status, 400);
}

TEST_P(MonthMoneyRoutesTest, DebtsListEveryUnpaidMonthFromTheClientsFirstOldestFirst) {
    EXPECT_EQ(get("/api/pagos/deudas/" + std::to_string(manager.centre)), debtsOfTheSetUp());
}

TEST_P(MonthMoneyRoutesTest, NewClientOwesFromTheMonthItIsCreated) {
    const std::int64_t nuria = createClient(manager, "Nuria", "Nieto");
    const nlohmann::json debts = get("/api/pagos/deudas/" + std::to_string(manager.centre));
    ASSERT_EQ(debts.size(), 5u);
    EXPECT_EQ(debts.back(), nlohmann::json({{"idAbonado", nuria}, {"meses", monthsJson({0})}}));
    for (const nlohmann::json& payment : get(monthPath("pendientes", 1))) {
        EXPECT_NE(payment.at("idAbonado").at("idAbonado").get<std::int64_t>(), nuria);
    }
}

TEST_P(MonthMoneyRoutesTest, AMonthPaidInAdvanceIsNoneOfTheMonthsOwed) {
    // Eva, there since always and with no payment, pays next month ahead; Bruno too.
    for (const std::int64_t client : {eva, bruno}) {
        const Month next = monthsAgo(-1);
        ASSERT_EQ(
            api->post("/api/pagos/crear", Forms::payment(client, next.mes, next.anio), manager.user)
                .status,
            200);
    }
    // They owe what they owed.
    EXPECT_EQ(get("/api/pagos/deudas/" + std::to_string(manager.centre)), debtsOfTheSetUp());
}

TEST_P(MonthMoneyRoutesTest, AVoidedPaymentCountsAsNotPaid) {
    // Ana's payment of last month voided: the month's summary and her months owed say so.
    const nlohmann::json paid = get(monthPath("abonados", 1));
    ASSERT_EQ(paid.size(), 1u);
    ASSERT_EQ(paid[0].at("idAbonado").at("idAbonado"), ana);
    const std::string payment = std::to_string(paid[0].at("idPagoAbonado").get<std::int64_t>());
    ASSERT_EQ(api->del("/api/pagos/" + payment, manager.user).status, 200);

    EXPECT_EQ(get(monthPath("resumen", 1)), nlohmann::json({{"pagados", 0},
                                                            {"importePagado", 0.0},
                                                            {"pendientes", 4},
                                                            {"importePendiente", 142.5}}));
    const nlohmann::json debts = get("/api/pagos/deudas/" + std::to_string(manager.centre));
    ASSERT_FALSE(debts.empty());
    EXPECT_EQ(debts[0], nlohmann::json({{"idAbonado", ana}, {"meses", monthsJson({2, 1, 0})}}));
}

TEST_P(MonthMoneyRoutesTest, MonthsOwedRunAcrossYearsAndAMonthPaidAgainAfterItsVoidIsPaid) {
    // Olga joined 15 months ago; she paid the month before (never owed) and 14, 13, 11 and 2
    // months ago, then 13's and 11's payments were voided and 13 paid again. Pablo, there since
    // always, first paid 13 months ago. However the months fall, 15 months span two years.
    const std::int64_t olga = createClient(manager, "Olga", "Ortiz");
    const std::int64_t pablo = createClient(manager, "Pablo", "Paz");
    for (const int back : {16, 14, 13, 11, 2}) pay(olga, back);
    pay(pablo, 13);
    voidPayment(olga, 13);
    voidPayment(olga, 11);
    pay(olga, 13);
    ASSERT_FALSE(HasFatalFailure());
    setCreated({{olga, 15}, {pablo, std::nullopt}});

    const nlohmann::json debts = get("/api/pagos/deudas/" + std::to_string(manager.centre));
    ASSERT_EQ(debts.size(), 6u);
    EXPECT_EQ(debts[4],
              nlohmann::json({{"idAbonado", olga},
                              {"meses", monthsJson({15, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 1, 0})}}));
    EXPECT_EQ(debts[5],
              nlohmann::json({{"idAbonado", pablo},
                              {"meses", monthsJson({12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0})}}));
}

TEST_P(MonthMoneyRoutesTest, AFeeChangeLeavesThePaidMonthsAsTheyWere) {
    const struct {
        int back;
        double paid;
    } paidMonths[] = {{3, 30.0}, {2, 50.0}, {1, 30.0}, {0, 25.0}};
    setFee(ana, "100.0");
    setFee(bruno, "10.0");
    setFee(carla, "1.0");
    for (const auto& [back, paid] : paidMonths) {
        EXPECT_EQ(get(monthPath("resumen", back)).at("importePagado"), paid) << back;
    }
    // What is still to pay is due at the fees of now.
    EXPECT_EQ(get(monthPath("resumen", 0)).at("importePendiente"), 100.0 + 10.0 + 40.0 + 22.5);
}

TEST_P(MonthMoneyRoutesTest, PaidAmountsAddUpInCents) {
    // Added as doubles, 0.2 and eight times 0.1 make 0.9999999999999999.
    const char* const fees[] = {"0.1", "0.2", "0.1", "0.1", "0.1", "0.1", "0.1", "0.1", "0.1"};
    for (const char* fee : fees) {
        const std::int64_t client = createClient(manager, "Céntimo", fee);
        setFee(client, fee);
        pay(client, -1);
        ASSERT_FALSE(HasFatalFailure());
    }
    EXPECT_EQ(get(monthPath("resumen", -1)).at("importePagado").get<double>(), 1.0);
}

TEST_P(MonthMoneyRoutesTest, AVoidedPaymentKeepsItsAmount) {
    const std::int64_t payment = get(monthPath("abonados", 1)).at(0).at("idPagoAbonado");
    ASSERT_EQ(api->del("/api/pagos/" + std::to_string(payment), manager.user).status, 200);
    setFee(ana, "35.0");
    pay(ana, 1);
    EXPECT_EQ(get(monthPath("resumen", 1)).at("importePagado"), 35.0);
    std::string error;
    const auto storage = openDatabase(database->location(), error);
    ASSERT_TRUE(storage) << error;
    SqlRows rows;
    ASSERT_TRUE(storage->transaction(TransactionKind::read, [&](SqlSession& sql) {
        rows = sql.query(
            "SELECT importe_cents, voided_at IS NOT NULL FROM payments WHERE client_id = $1"
            " ORDER BY id",
            {ana});
        return true;
    }));
    ASSERT_EQ(rows.size(), 3u);  // three months ago, last month voided, last month again
    EXPECT_EQ(rows[1].integer(0), 3000);
    EXPECT_TRUE(rows[1].boolean(1));
    EXPECT_EQ(rows[2].integer(0), 3500);
    EXPECT_FALSE(rows[2].boolean(1));
}

CENTRO_ENGINE_TESTS(MonthMoneyRoutesTest);

}  // namespace
