// SPDX-License-Identifier: Apache-2.0
// Both ends of the wire in-process: what the application writes, the server's body readers
// take; what the server answers, the application's readers take back unchanged. Both sides
// are made from the same key tables, so a member added to a table travels the whole way.

#include <gtest/gtest.h>

#include <simdjson.h>
#include <nlohmann/json.hpp>

#include "model/Client.h"
#include "model/Equipment.h"
#include "model/Payment.h"
#include "server/http/AnswerForms.h"
#include "server/http/RequestBodies.h"
#include "tests/support/WireSamples.h"

namespace {

using nlohmann::json;
using namespace samples;

// Runs the application's reader on the answer's text.
template <class Reader>
auto readBack(const std::string& answer, Reader reader) {
    // The on-demand document is read lazily out of the parser and the padded text, so the reader
    // runs while all of them are alive, and whatever it returns must own its data.
    simdjson::ondemand::parser parser;
    // simdjson reads some bytes past the end of its input, so the answer is copied into a string
    // with that padding.
    const simdjson::padded_string text(answer);
    simdjson::ondemand::document document = parser.iterate(text);
    return reader(document.get_value().value());
}

// Goes through the application's own representation and the server's reader rather than filling
// the entry by hand, so every test that uses it starts from what really travels. A refused body is
// recorded as a failure and an empty entry comes back: the fatal ASSERT macros work only in
// functions that return void.
ClientEntry clientOfTheSamples() {
    const ClientRef client = sampleClient();
    client->idAbonado = 12;
    client->idCentroDeportivo = 3;
    const Outcome<ClientEntry> entry = readClientBody(client->jsonRepresentation());
    EXPECT_TRUE(entry.ok()) << (entry.ok() ? "" : entry.error().message);
    return entry.ok() ? entry.value() : ClientEntry{};
}

TEST(WireForms, AClientTravelsFromTheApplicationToTheServerAndBack) {
    const ClientEntry entry = clientOfTheSamples();
    EXPECT_EQ(entry.fechaNacimiento, value::fechaNacimiento);

    const std::string answer = clientAnswer(entry);
    // Parsed values are compared, not texts, so the order of members and the spacing do not
    // matter. The 12 is the idAbonado that clientOfTheSamples set.
    EXPECT_EQ(json::parse(answer), json(clientJson(12)));
    const std::optional<ClientRef> read = readBack(answer, readClient);
    ASSERT_TRUE(read);
    // Writing the client once more closes the circle: a member lost or altered by readClient would
    // show as a difference here.
    EXPECT_EQ(json::parse((*read)->jsonRepresentation()), json(clientJson(12)));
}

TEST(WireForms, AnItemWithItsReservationTravelsTheWholeWay) {
    const Outcome<EquipmentEntry> item = readEquipmentUpdateBody(
        Equipment(3, 3, value::nombreEquipamiento, value::descripcionEquipamiento)
            .updateRepresentation());
    // Fatal, since value() is taken from the item further down.
    ASSERT_TRUE(item.ok());
    const Date desde = parseDate(value::reservaDesde, DatePattern::dayAndTime).value();
    const Date hasta = parseDate(value::reservaHasta, DatePattern::dayAndTime).value();
    const Outcome<ReservationEntry> reservation =
        readReservationBody(Reservation(3, 0, 41, desde, hasta).jsonRepresentation());
    ASSERT_TRUE(reservation.ok());

    EquipmentEntry listed = item.value();
    listed.reservas.push_back(reservation.value());
    // The id is set after the body was read, so the 8 expected in the answer comes from the entry
    // and not from the application.
    listed.reservas.back().idReserva = 8;
    const std::string answer = equipmentAnswer({listed});
    EXPECT_EQ(json::parse(answer),
              json::array({equipmentJson(3, json::array({reservationJson(8)}))}));
    // The entry still holds its reservation, yet the answer for a single item is expected without
    // the member "reservas" at all, not with an empty list.
    json changed = equipmentJson(3);
    changed.erase("reservas");
    EXPECT_EQ(json::parse(itemAnswer(listed)), changed);
    const auto read = readBack(answer, readEquipments);
    // The conditions run from left to right, so size() and front() are reached only when the list
    // was read and is not empty.
    ASSERT_TRUE(read && read->size() == 1 && read->front()->reservas.size() == 1);
    EXPECT_EQ(read->front()->reservas.front()->reservaDesde, desde);
}

TEST(WireForms, APaymentNamesItsClientByIdAndComesBackWithTheWholeClient) {
    const ClientRef client = sampleClient();
    client->idAbonado = 12;
    const Outcome<PaymentRequest> request =
        readPaymentBody(Payment(0, client, 3, 2019).jsonRepresentation());
    ASSERT_TRUE(request.ok());
    EXPECT_EQ(request.value().idAbonado, 12);
    EXPECT_EQ(request.value().mes, 3);
    EXPECT_EQ(request.value().anio, 2019);
    // A payment written without an amount must read as no amount, which is distinct from an amount
    // of 0.
    EXPECT_EQ(request.value().importe, std::nullopt);
    Payment withAmount(0, client, 3, 2019);
    withAmount.importe = 4550;
    const Outcome<PaymentRequest> named = readPaymentBody(withAmount.jsonRepresentation());
    ASSERT_TRUE(named.ok());
    EXPECT_EQ(named.value().importe, 4550);

    // The paid list says how a payment was made; the pending list, of a client in a remittance,
    // its collection date.
    const PaymentEntry paid{77, clientOfTheSamples(), 3, 2019, 4550, "domiciliacion", {}};
    json listed = paymentJson(77, clientJson(12));
    // The entry counts in hundredths and the answer in units: 4550 goes out as 45.5, and
    // readPaidPayments below has to bring back exactly 4550.
    listed["importe"] = 45.5;
    json paidListed = listed;
    paidListed["metodo"] = "domiciliacion";
    EXPECT_EQ(json::parse(paidAnswer({paid})), json::array({paidListed}));
    // Taken from the form before "metodo" was added: the pending list shows neither the method
    // nor, after the erase, the payment's id, although the entry has both.
    json pending = listed;
    pending.erase("idPagoAbonado");
    EXPECT_EQ(json::parse(pendingAnswer({paid})), json::array({pending}));
    PaymentEntry inRemittance = paid;
    inRemittance.enRemesa = "2019-04-01";
    json pendingInRemittance = pending;
    pendingInRemittance["enRemesa"] = "2019-04-01";
    EXPECT_EQ(json::parse(pendingAnswer({inRemittance})), json::array({pendingInRemittance}));

    const auto read = readBack(paidAnswer({paid}), readPaidPayments);
    ASSERT_TRUE(read && read->size() == 1);
    EXPECT_EQ(read->front()->idAbonado->nombre, value::nombre);
    EXPECT_EQ(read->front()->importe, 4550);
    EXPECT_EQ(read->front()->metodo, "domiciliacion");
    // One payment with a collection date and one without, in that order, so that a date carried
    // over from the first to the second would be noticed.
    const auto readPending = readBack(pendingAnswer({inRemittance, paid}), readPendingPayments);
    ASSERT_TRUE(readPending && readPending->size() == 2);
    EXPECT_EQ(readPending->at(0)->enRemesa,
              std::chrono::year_month_day(std::chrono::year(2019), std::chrono::April,
                                          std::chrono::day(1)));
    EXPECT_EQ(readPending->at(1)->enRemesa, std::nullopt);
    // The entry says "domiciliacion", but the pending list does not carry the method, so the
    // reader leaves it empty.
    EXPECT_EQ(readPending->at(0)->metodo, "");
}

// The server's readers name the member at fault; a member named twice is one.
TEST(WireForms, BodyFaultsNameTheirMember) {
    // Each body has one fault. In the first, both emails are valid strings and the repetition
    // alone is refused; in the fourth, a whole object is followed by more text, which makes the
    // entire body invalid.
    const struct {
        std::string body;
        std::string message;
    } cases[] = {
        {R"({"email": "a@b.c", "password": "x", "email": "d@e.f"})",
         R"(member "email" appears twice)"},
        {R"({"email": "a@b.c"})", R"(member "password" is missing)"},
        {R"({"email": 5, "password": "x"})", R"(member "email" must be a string without U+0000)"},
        {R"({"email": "a@b.c", "password": "x"} [])", "the body is not JSON"},
        {R"(["a@b.c", "x"])", "the body must be a JSON object"},
    };
    for (const auto& c : cases) {
        const Outcome<CredentialsEntry> read = readCredentialsBody(c.body);
        ASSERT_FALSE(read.ok()) << c.body;
        EXPECT_EQ(read.error().message, c.message) << c.body;
    }
    // The client's id must be a JSON number, while month and year travel as strings. The fault
    // lies one level down, so the message names the outer member and then the inner one.
    const Outcome<PaymentRequest> payment =
        readPaymentBody(R"({"idAbonado": {"idAbonado": "12"}, "mes": "3", "anio": "2019"})");
    ASSERT_FALSE(payment.ok());
    EXPECT_EQ(
        payment.error().message,
        R"(member "idAbonado" must be an object whose member "idAbonado" must be an integer)");
    // The values carry their own quotes, so 45.5 and null go in as a number and a null and fail by
    // type. Among the strings, "45.555" has a third decimal, "1000000000.01" is one hundredth over
    // the limit, and "1e3" is an exponent form. All get the same message.
    for (const char* importe :
         {R"("-1")", R"("45.555")", R"("1000000000.01")", R"("1e3")", R"("")", "45.5", "null"}) {
        const Outcome<PaymentRequest> amount = readPaymentBody(
            std::string(R"({"idAbonado": {"idAbonado": 12}, "mes": "3", "anio": "2019", )") +
            R"("importe": )" + importe + "}");
        ASSERT_FALSE(amount.ok()) << importe;
        EXPECT_EQ(amount.error().message,
                  R"(member "importe" must be a string holding an amount from 0 to 1000000000 )"
                  "with at most two decimals")
            << importe;
    }
}

}  // namespace
