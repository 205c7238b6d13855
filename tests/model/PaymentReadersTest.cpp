// SPDX-License-Identifier: Apache-2.0
#include "model/Payment.h"

#include <optional>

#include <gtest/gtest.h>

#include "tests/model/ReaderCases.h"
#include "tests/support/WireSamples.h"

namespace {

using namespace samples;

// Runs the readers of paid and pending payments over JSON lists built from sample payments and
// checks what each list yields. A text goes through readJson, which parses it afresh and gives an
// empty optional when the reader refuses it, so the optional is checked before the payments are
// opened. Both readers take the amount and the embedded client, but the paid list alone reads
// idPagoAbonado and metodo, and the pending list alone reads enRemesa. The last two tests generate
// broken forms and put them behind a valid payment, so one bad element must fail the whole list.
TEST(PaymentReaders, PaidListKeepsIdsAndOrder) {
    const std::string json =
        Json::array({paymentJson(77, clientJson(2, "B")), paymentJson(78, clientJson(1, "A")),
                     paymentJson(79, clientJson(3, "C"))})
            .dump();
    const auto payments = readJson(json, readPaidPayments);
    ASSERT_TRUE(payments);
    ASSERT_EQ(payments->size(), 3u);
    // Neither these surnames nor the client ids 2, 1, 3 are sorted, so a reader that ordered the
    // list by client would fail below.
    const char* surnames[] = {"B", "A", "C"};
    for (std::size_t i = 0; i < 3; ++i) {
        const Payment& p = *(*payments)[i];
        EXPECT_EQ(p.idPagoAbonado, 77 + static_cast<std::int64_t>(i));
        ASSERT_TRUE(p.idAbonado);
        EXPECT_EQ(p.idAbonado->apellidos, surnames[i]);
        EXPECT_EQ(p.mes, 3);
        EXPECT_EQ(p.anio, 2019);
    }
    EXPECT_EQ((*payments)[0]->idAbonado->idAbonado, 2);
    EXPECT_EQ((*payments)[0]->idAbonado->nombre, "Ana");
}

TEST(PaymentReaders, PendingListGivesIdZeroWhateverItCarries) {
    Json odd = paymentJson();
    // The paid list refuses a string here. The pending list must take it, since it skips this
    // member and leaves the field at 0.
    odd["idPagoAbonado"] = "no es un número";
    const std::string json = Json::array({paymentJson(77), odd}).dump();
    const auto payments = readJson(json, readPendingPayments);
    ASSERT_TRUE(payments);
    ASSERT_EQ(payments->size(), 2u);
    EXPECT_EQ((*payments)[0]->idPagoAbonado, 0);
    EXPECT_EQ((*payments)[1]->idPagoAbonado, 0);
    EXPECT_EQ((*payments)[0]->idAbonado->idAbonado, 12);
}

TEST(PaymentReaders, TheAmountIsReadInCentsWhenSent) {
    const struct {
        const char* name;
        std::optional<Json> importe;  // nothing: not sent
        bool readable;
        // The amount times 100: 45.5 gives 4550. In doubles 0.07 * 100 comes out slightly above 7,
        // so demanding an exactly whole product would refuse a valid amount. The limit is 1e9; one
        // cent more, 1000000000.01, is refused.
        std::optional<std::int64_t> cents;
    } cases[] = {
        {"not sent", std::nullopt, true, std::nullopt},
        {"with decimals", 45.5, true, 4550},
        {"a whole number", 30, true, 3000},
        {"cents", 0.07, true, 7},
        {"zero", 0, true, 0},
        {"the largest", 1e9, true, 100'000'000'000},
        {"beyond the largest", 1.00000000001e9, false, std::nullopt},
        {"a thousandth", 45.555, false, std::nullopt},
        {"a string", "45.5", false, std::nullopt},
        {"null", Json(nullptr), false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json element = paymentJson();
        // An amount not sent leaves the member out and reads as nullopt, which stays distinct from
        // a sent 0. Json(nullptr) writes an explicit null instead, and that is refused.
        if (c.importe) element["importe"] = *c.importe;
        for (auto reader : {readPaidPayments, readPendingPayments}) {
            const auto payments = readJson(Json::array({element}).dump(), reader);
            ASSERT_EQ(payments.has_value(), c.readable) << element.dump();
            if (c.readable) {
                EXPECT_EQ((*payments)[0]->importe, c.cents);
            }
        }
    }
}

TEST(PaymentReaders, HowAMonthWasPaidAndTheRemittanceItWaitsOn) {
    using namespace std::chrono;
    const struct {
        const char* name;
        const char* member;
        Json value;
        bool paidReadable;     // by the paid list, which reads "metodo"
        bool pendingReadable;  // by the pending list, which reads "enRemesa"
    } cases[] = {
        {"by direct debit", "metodo", "domiciliacion", true, true},
        {"a method of no text", "metodo", 1, false, true},
        {"in a remittance", "enRemesa", "2027-02-01", true, true},
        {"a day that does not exist", "enRemesa", "2027-02-30", true, false},
        {"a day written otherwise", "enRemesa", "1/2/2027", true, false},
        {"a null day", "enRemesa", Json(nullptr), true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json element = paymentJson();
        // One text goes to both readers, so a bad value must fail only the list that reads that
        // member: metodo 1 stops the paid list and passes the pending one.
        element[c.member] = c.value;
        const std::string json = Json::array({element}).dump();
        const auto paid = readJson(json, readPaidPayments);
        const auto pending = readJson(json, readPendingPayments);
        EXPECT_EQ(paid.has_value(), c.paidReadable);
        EXPECT_EQ(pending.has_value(), c.pendingReadable);
        // Only the direct debit row gets past this test. The numeric metodo would make
        // get<std::string>() throw, and the other rows set enRemesa.
        if (paid && c.value.is_string() && std::string(c.member) == "metodo") {
            EXPECT_EQ((*paid)[0]->metodo, c.value.get<std::string>());
        }
    }
    // Neither list needs either member; the pending list reads the day it gives.
    const auto without = readJson(Json::array({paymentJson()}).dump(), readPendingPayments);
    ASSERT_TRUE(without);
    EXPECT_EQ((*without)[0]->enRemesa, std::nullopt);
    Json inRemittance = paymentJson();
    inRemittance["enRemesa"] = "2027-02-01";
    const auto with = readJson(Json::array({inRemittance}).dump(), readPendingPayments);
    ASSERT_TRUE(with);
    EXPECT_EQ((*with)[0]->enRemesa, year_month_day(year(2027), February, day(1)));
}

TEST(PaymentReaders, EmbeddedClientIsReadLeniently) {
    Json client = clientJson();
    // An embedded client may lack these two members, and then the text reads as empty and the id
    // as 0.
    client.erase("email");
    client.erase("idAbonado");
    const auto payments = readJson(Json::array({paymentJson(77, client)}).dump(), readPaidPayments);
    ASSERT_TRUE(payments);
    EXPECT_EQ((*payments)[0]->idAbonado->email, "");
    EXPECT_EQ((*payments)[0]->idAbonado->idAbonado, 0);
    EXPECT_EQ((*payments)[0]->idAbonado->apellidos, "García Pérez");
}

TEST(PaymentReaders, EmptyArrayIsAnEmptyList) {
    for (auto reader : {readPaidPayments, readPendingPayments}) {
        const auto payments = readJson("[]", reader);
        // An empty list is a successful read with no payments, unlike a refusal, which gives no
        // list at all.
        ASSERT_TRUE(payments);
        EXPECT_TRUE(payments->empty());
    }
}

TEST(PaymentReaders, PaidListTakesOnlyTheExactForm) {
    const Wrap inList = [](const Json& p) { return afterValid(paymentJson(), p); };
    std::vector<ReaderCase> cases = memberCases(paymentJson(), inList);
    for (auto& c : notObjectCases(inList)) cases.push_back(c);
    cases.push_back({"bare number", "42", false});
    cases.push_back({"a payment instead of a list", paymentJson().dump(), false});
    // The broken client sits in a payment whose other members are valid, so a refusal can come
    // only from the client.
    const Wrap clientInList = [](const Json& client) {
        return afterValid(paymentJson(), paymentJson(78, client));
    };
    // Three separate allowances: embeddedOptional members may be missing but not null, provincia
    // may have any form, and fechaNacimiento may be null but not missing.
    for (auto& c : memberCases(clientJson(), clientInList, embeddedOptional, {"provincia"},
                               {"fechaNacimiento"})) {
        cases.push_back({"client " + c.name, c.json, c.readable});
    }
    expectCases(cases, readPaidPayments);
}

TEST(PaymentReaders, PendingListTakesOnlyTheExactForm) {
    const Wrap inList = [](const Json& p) { return afterValid(paymentJson(), p); };
    // With idPagoAbonado ignored, its missing, null and wrongly typed cases must all be readable
    // here, while the paid list refuses all three.
    std::vector<ReaderCase> cases = memberCases(paymentJson(), inList, {}, {"idPagoAbonado"});
    for (auto& c : notObjectCases(inList)) cases.push_back(c);
    cases.push_back({"bare number", "42", false});
    const Wrap clientInList = [](const Json& client) {
        return afterValid(paymentJson(), paymentJson(78, client));
    };
    for (auto& c : memberCases(clientJson(), clientInList, embeddedOptional, {"provincia"},
                               {"fechaNacimiento"})) {
        cases.push_back({"client " + c.name, c.json, c.readable});
    }
    expectCases(cases, readPendingPayments);
}

}  // namespace
