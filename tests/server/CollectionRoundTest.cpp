// SPDX-License-Identifier: Apache-2.0
// A month collected by direct debit from end to end, on both engines and between two servers of
// one PostgreSQL database: mandates, a remittance, returns before and after it is collected, its
// collection, the month's lists and mandates afterwards, another remittance of the same month
// and the next month's, and another manager kept out of all of it.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "tests/server/support/CollectionForms.h"
#include "tests/server/support/ServerFixture.h"
#include "tests/server/support/TwoServerFixture.h"

namespace {

namespace forms = collectionForms;
using nlohmann::json;

// A manager's steps of the round, its writes sent through `writer` and its reads through
// `reader` (the same server, or two of one database).
class Round {
public:
    Round(ApiClient& writer, ApiClient& reader, Manager manager)
        : writer_(writer), reader_(reader), manager_(manager) {}

    std::int64_t clientWithMandate(const std::string& nombre, const char* fee) {
        const json client = Forms::client(manager_.centre, nombre, "Domiciliada");
        const ApiAnswer made = writer_.post("/api/abonados/crear", client, user());
        EXPECT_EQ(made.status, 200) << made.text;
        const std::int64_t id =
            made.status == 200 ? made.json().at("idAbonado").get<std::int64_t>() : 0;
        EXPECT_EQ(writer_.post("/api/cuotas/crear", Forms::receipt(id, fee), user()).status, 200);
        EXPECT_EQ(writer_.put("/api/abonados/mandato", forms::mandate(id, nombre), user()).status,
                  200);
        return id;
    }

    ApiAnswer createRemittance(int mes, int anio) {
        return writer_.post(
            "/api/remesas/crear",
            forms::remittance(manager_.centre, mes, anio, forms::earliestCollectionDate()), user());
    }
    json remittance(std::int64_t id) {
        const ApiAnswer answer = reader_.get("/api/remesas/" + std::to_string(id), user());
        EXPECT_EQ(answer.status, 200) << answer.text;
        return answer.json();
    }
    // The debits of a remittance by client: their ids, and each as the remittance lists it.
    std::map<std::int64_t, json> debitsOf(std::int64_t remittanceId) {
        std::map<std::int64_t, json> debits;
        const json whole = remittance(remittanceId);
        for (const json& debit : whole.at("adeudos")) {
            debits[debit.at("idAbonado").get<std::int64_t>()] = debit;
        }
        return debits;
    }

    ApiAnswer collect(std::int64_t remittanceId) {
        return writer_.post("/api/remesas/" + std::to_string(remittanceId) + "/cobrada",
                            json::object(), user());
    }
    ApiAnswer giveBack(std::int64_t debitId, const std::string& reason) {
        return writer_.post("/api/remesas/adeudos/" + std::to_string(debitId) + "/devolucion",
                            json{{"motivo", reason}}, user());
    }

    // The month's list ("abonados" or "pendientes") by client: "metodo" of the paid, "enRemesa"
    // of the pending (null when it has none), and the amount.
    std::map<std::int64_t, std::pair<json, double>> list(const char* which, int mes, int anio) {
        const ApiAnswer answer =
            reader_.get("/api/pagos/" + std::string(which) + "/" + std::to_string(manager_.centre) +
                            "/" + std::to_string(mes) + "/" + std::to_string(anio),
                        user());
        EXPECT_EQ(answer.status, 200) << answer.text;
        const char* member = std::string(which) == "abonados" ? "metodo" : "enRemesa";
        std::map<std::int64_t, std::pair<json, double>> rows;
        for (const json& row : answer.json()) {
            rows[row.at("idAbonado").at("idAbonado").get<std::int64_t>()] = {
                row.value(member, json()), row.at("importe").get<double>()};
        }
        return rows;
    }

    json mandate(std::int64_t client) {
        const ApiAnswer answer =
            reader_.get("/api/abonados/mandato/" + std::to_string(client), user());
        EXPECT_EQ(answer.status, 200) << answer.text;
        return answer.json();
    }

    std::int64_t user() const { return manager_.user; }

private:
    ApiClient& writer_;
    ApiClient& reader_;
    Manager manager_;
};

// Runs the round as the manager, then the intruder's attempts on what it made.
// `bringCollectionDay` moves a remittance's collection date to today.
void playRound(ApiClient& writer, ApiClient& reader, const Manager& manager,
               const Manager& intruder,
               const std::function<void(std::int64_t)>& bringCollectionDay) {
    Round round(writer, reader, manager);
    const int mes = forms::currentMonth();
    const int anio = forms::currentYear();
    const std::string date = forms::earliestCollectionDate();
    ASSERT_EQ(
        writer.put("/api/centros/cobro", forms::creditor(manager.centre), manager.user).status,
        200);
    // Ana's debit comes back for want of money, Bruno's for a wrong account, both once collected;
    // Carla's and Dani's before (reason not given, no valid mandate); Eva's is collected.
    const std::int64_t ana = round.clientWithMandate("Ana", "30.0");
    const std::int64_t bruno = round.clientWithMandate("Bruno", "25.0");
    const std::int64_t carla = round.clientWithMandate("Carla", "20.0");
    const std::int64_t dani = round.clientWithMandate("Dani", "15.0");
    const std::int64_t eva = round.clientWithMandate("Eva", "12.5");
    ASSERT_FALSE(::testing::Test::HasFailure());

    const ApiAnswer made = round.createRemittance(mes, anio);
    ASSERT_EQ(made.status, 200) << made.text;
    const std::int64_t first = made.json().at("idRemesa");
    std::map<std::int64_t, json> debits = round.debitsOf(first);
    ASSERT_EQ(debits.size(), 5u);
    const auto debitOf = [&](std::int64_t client) {
        return debits.at(client).at("idAdeudo").get<std::int64_t>();
    };
    for (const auto& [client, row] : round.list("pendientes", mes, anio)) {
        EXPECT_EQ(row.first, date) << "client " << client << " is in the remittance";
    }

    // Not before its collection day.
    const ApiAnswer early = round.collect(first);
    EXPECT_EQ(early.status, 409) << early.text;
    EXPECT_TRUE(round.list("abonados", mes, anio).empty());

    EXPECT_EQ(round.giveBack(debitOf(carla), "MS03").status, 200);
    EXPECT_EQ(round.giveBack(debitOf(dani), "MD01").status, 200);
    bringCollectionDay(first);
    const ApiAnswer collected = round.collect(first);
    ASSERT_EQ(collected.status, 200) << collected.text;
    EXPECT_EQ(collected.json(), json::object());
    using Rows = std::map<std::int64_t, std::pair<json, double>>;
    const Rows paid = {{ana, {"domiciliacion", 30.0}},
                       {bruno, {"domiciliacion", 25.0}},
                       {eva, {"domiciliacion", 12.5}}};
    EXPECT_EQ(round.list("abonados", mes, anio), paid);
    EXPECT_EQ(round.list("pendientes", mes, anio),
              (Rows{{carla, {json(), 20.0}}, {dani, {json(), 15.0}}}))
        << "a returned debit leaves its month pending, in no remittance";
    // Collected again: the same answer, and nothing more changes.
    const ApiAnswer again = round.collect(first);
    EXPECT_EQ(again.status, 200) << again.text;
    EXPECT_EQ(again.json(), json::object());
    EXPECT_EQ(round.list("abonados", mes, anio), paid);

    // Returned once collected: the payment is voided and the month pending again.
    EXPECT_EQ(round.giveBack(debitOf(ana), "AM04").status, 200);
    EXPECT_EQ(round.giveBack(debitOf(bruno), "AC01").status, 200);
    EXPECT_EQ(round.giveBack(debitOf(ana), "AM04").status, 409) << "returned already";
    EXPECT_EQ(round.giveBack(debitOf(eva), "XX99").status, 400);
    EXPECT_EQ(round.giveBack(987654321, "AM04").status, 404);
    EXPECT_EQ(round.list("abonados", mes, anio), (Rows{{eva, {"domiciliacion", 12.5}}}));
    EXPECT_EQ(round.list("pendientes", mes, anio), (Rows{{ana, {json(), 30.0}},
                                                         {bruno, {json(), 25.0}},
                                                         {carla, {json(), 20.0}},
                                                         {dani, {json(), 15.0}}}));

    const json kept = round.remittance(first);
    EXPECT_EQ(kept.at("estado"), "cobrada");
    EXPECT_EQ(kept.at("devueltos"), 4);
    EXPECT_EQ(kept.at("numeroAdeudos"), 5) << "what was sent stays as sent";
    debits = round.debitsOf(first);
    const std::map<std::int64_t, std::pair<const char*, json>> states = {
        {ana, {"devuelto", "AM04"}},  {bruno, {"devuelto", "AC01"}}, {carla, {"devuelto", "MS03"}},
        {dani, {"devuelto", "MD01"}}, {eva, {"cobrado", nullptr}},
    };
    for (const auto& [client, state] : states) {
        EXPECT_EQ(debits.at(client).at("estado"), state.first) << client;
        EXPECT_EQ(debits.at(client).at("motivo"), state.second) << client;
    }
    // Only a reason that says the mandate cannot be used again ends it, with that reason.
    const std::map<std::int64_t, std::pair<const char*, json>> mandates = {
        {ana, {"activo", nullptr}},  {bruno, {"anulado", "AC01"}}, {carla, {"activo", nullptr}},
        {dani, {"anulado", "MD01"}}, {eva, {"activo", nullptr}},
    };
    for (const auto& [client, state] : mandates) {
        const json kept = round.mandate(client);
        EXPECT_EQ(kept.at("estado"), state.first) << client;
        EXPECT_EQ(kept.at("motivo"), state.second) << client;
    }

    // A returned debit frees its client for another remittance of the month: Ana's and Carla's
    // recurring (their returned debits count), Dani's first under the mandate signed anew.
    ASSERT_EQ(
        writer.put("/api/abonados/mandato", forms::mandate(dani, "Dani"), manager.user).status,
        200);
    const ApiAnswer retried = round.createRemittance(mes, anio);
    ASSERT_EQ(retried.status, 200) << retried.text;
    EXPECT_EQ(retried.json().at("excluidos"),
              json::array({{{"idAbonado", bruno}, {"motivo", "mandato anulado"}}}));
    std::map<std::int64_t, std::string> sequences;
    for (const auto& [client, debit] : round.debitsOf(retried.json().at("idRemesa"))) {
        sequences[client] = debit.at("secuencia");
    }
    EXPECT_EQ(sequences, (std::map<std::int64_t, std::string>{
                             {ana, "RCUR"}, {carla, "RCUR"}, {dani, "FRST"}}));

    // The next month: every mandate in use recurring, the ended one left out.
    const int nextMes = mes % 12 + 1;
    const int nextAnio = anio + (nextMes == 1 ? 1 : 0);
    const ApiAnswer next = round.createRemittance(nextMes, nextAnio);
    ASSERT_EQ(next.status, 200) << next.text;
    EXPECT_EQ(next.json().at("excluidos"),
              json::array({{{"idAbonado", bruno}, {"motivo", "mandato anulado"}}}));
    sequences.clear();
    for (const auto& [client, debit] : round.debitsOf(next.json().at("idRemesa"))) {
        sequences[client] = debit.at("secuencia");
    }
    EXPECT_EQ(sequences, (std::map<std::int64_t, std::string>{
                             {ana, "RCUR"}, {carla, "RCUR"}, {dani, "RCUR"}, {eva, "RCUR"}}));

    // Another manager finds none of it, and changes none of it.
    const std::string remittancePath = "/api/remesas/" + std::to_string(first);
    const json before = round.remittance(first);
    for (const ApiAnswer& answer :
         {writer.get(remittancePath, intruder.user),
          writer.get(remittancePath + "/fichero", intruder.user),
          writer.post(remittancePath + "/cobrada", json::object(), intruder.user),
          writer.post("/api/remesas/adeudos/" + std::to_string(debitOf(eva)) + "/devolucion",
                      json{{"motivo", "AM04"}}, intruder.user),
          writer.get("/api/abonados/mandato/" + std::to_string(eva), intruder.user),
          writer.del("/api/abonados/mandato/" + std::to_string(eva), intruder.user),
          writer.get("/api/remesas/centro/" + std::to_string(manager.centre), intruder.user)}) {
        EXPECT_EQ(answer.status, 404) << answer.text;
    }
    EXPECT_EQ(round.remittance(first), before);
    EXPECT_EQ(round.mandate(eva).at("estado"), "activo");
}

class CollectionRoundTest : public ServerTest {};

TEST_P(CollectionRoundTest, AMonthIsCollectedReturnedAndCollectedAgain) {
    const Manager manager = createManager("ronda@correo.example");
    const Manager intruder = createManager("intrusa@correo.example");
    playRound(*api, *api, manager, intruder,
              [this](std::int64_t remittance) { bringCollectionDay(remittance); });
}

CENTRO_ENGINE_TESTS(CollectionRoundTest);

class CollectionRoundBetweenServersTest : public TwoServerTest {};

TEST_P(CollectionRoundBetweenServersTest, WritesOnOneServerAreReadOnTheOther) {
    const Manager manager = createManager("ronda@correo.example");
    const Manager intruder = createManager("intrusa@correo.example");
    ApiClient other = secondApi();
    playRound(other, *api, manager, intruder,
              [this](std::int64_t remittance) { bringCollectionDay(remittance); });
}

CENTRO_TWO_SERVER_TESTS(CollectionRoundBetweenServersTest);

}  // namespace
