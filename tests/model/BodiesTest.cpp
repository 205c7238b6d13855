// SPDX-License-Identifier: Apache-2.0
// The request bodies, member by member and JSON type by JSON type.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "model/Center.h"
#include "model/Client.h"
#include "model/Equipment.h"
#include "model/Payment.h"
#include "model/Receipt.h"
#include "model/Reservation.h"
#include "model/User.h"
#include "tests/platform/TimeZoneForTest.h"
#include "tests/support/WireSamples.h"

namespace {

using namespace samples;
using nlohmann::json;

// The text has no offset, so the moment it gives depends on the zone in force. Tests that use it
// set up TimeZoneForTest first.
Date localTime(std::string_view text) { return parseDate(text, DatePattern::dayAndTime).value(); }

// The body must be one pretty-printed JSON object equal to the expected one; comparing the
// canonical texts also compares JSON types (8001 is not "8001", true is not 1, 30 is not 30.0).
void expectBody(const std::string& body, const json& expected) {
    // Looks for an opening brace, a line break and a four-space indent before the first member, so
    // a compact body or an empty object fails here.
    EXPECT_NE(body.find("{\n    \""), std::string::npos) << body;
    // With false as the last argument a syntax error gives a discarded value instead of an
    // exception, and the next check can then print the body. A failed ASSERT leaves only this
    // helper, and the calling test goes on.
    const json parsed = json::parse(body, nullptr, false);
    ASSERT_FALSE(parsed.is_discarded()) << body;
    ASSERT_TRUE(parsed.is_object()) << body;
    EXPECT_EQ(parsed.dump(), expected.dump());
}

TEST(Bodies, User) {
    TimeZoneForTest zone("Europe/Madrid");
    User user(value::nombreGestor, value::apellidosGestor, localTime("1985-11-30T10:00:00"),
              value::pais);
    EXPECT_EQ(user.idUsuario, 0);
    EXPECT_EQ(user.codigoPostal, 0);
    EXPECT_EQ(user.ciudad, "");
    EXPECT_EQ(user.provincia, "");
    user.idUsuario = 99;
    user.codigoPostal = value::codigoPostalGestor;
    user.ciudad = value::ciudadCentro;
    user.provincia = value::provinciaCentro;
    EXPECT_EQ(user.email, "");
    expectBody(user.jsonRepresentation(), Forms::user());  // no address: none is sent
    user.email = value::emailGestor;
    expectBody(user.jsonRepresentation(),
               Forms::user(value::nombreGestor, value::apellidosGestor, value::emailGestor));
}

TEST(Bodies, BirthDateKeepsItsCalendarDayWhateverTheHour) {
    // These zones lie at the far ends, UTC+14 and UTC-11. Half past midnight in Kiritimati is
    // still 31 December 1999 in UTC, and 23:30 in Pago Pago is already 2 January, so a body that
    // took the day from UTC would be wrong in both.
    for (const char* name : {"Pacific/Kiritimati", "Pacific/Pago_Pago", "Europe/Madrid", "UTC"}) {
        TimeZoneForTest zone(name);
        for (const char* time : {"2000-01-01T00:30:00", "2000-01-01T23:30:00"}) {
            const User user("A", "B", localTime(time), "C");
            EXPECT_EQ(json::parse(user.jsonRepresentation())["fechaNacimiento"], "2000-01-01")
                << name << " " << time;
            Client client("A", "B", "", "", "", "", "", "", "", localTime(time));
            EXPECT_EQ(json::parse(client.jsonRepresentation())["fechaNacimiento"], "2000-01-01")
                << name << " " << time;
        }
    }
}

TEST(Bodies, Center) {
    const CenterRef center = sampleCenter(7);
    EXPECT_EQ(center->idCentro, 0);
    // The centre's own id stays out of its body. It is set to 5 here so that it would show up as
    // an extra member if it were ever written.
    center->idCentro = 5;
    expectBody(center->jsonRepresentation(), Forms::center(7));
}

TEST(Bodies, EmptyCenter) {
    const CenterRef center = Center::empty();
    EXPECT_EQ(center->idCentro, 0);
    EXPECT_EQ(center->idGestor, 0);
    EXPECT_FALSE(center->privado);
    // The comparison is exact, so a missing or additional member fails as well. The postal code is
    // an empty text here, while User holds its own as a number.
    expectBody(center->jsonRepresentation(), {{"idGestor", 0},
                                              {"nombreCentro", ""},
                                              {"tipoCentro", ""},
                                              {"direccion", ""},
                                              {"ciudad", ""},
                                              {"provincia", ""},
                                              {"pais", ""},
                                              {"codigoPostal", ""},
                                              {"privado", false},
                                              {"numeroTelefono", ""},
                                              {"emailContacto", ""}});
}

TEST(Bodies, Client) {
    TimeZoneForTest zone("Europe/Madrid");
    const ClientRef client = sampleClient();
    EXPECT_EQ(client->idAbonado, 0);
    EXPECT_EQ(client->idCentroDeportivo, 0);
    expectBody(client->jsonRepresentation(), Forms::client(0));
    client->idAbonado = 57;
    // Unlike a centre, a client sends its own id, and both ids go out as held: zero before they
    // are assigned, and even a negative value is not refused.
    client->idCentroDeportivo = -3;
    expectBody(client->jsonRepresentation(),
               Forms::client(-3, value::nombre, value::apellidos, 57));
}

TEST(Bodies, TextsTravelExactlyAsHeld) {
    const std::string texts[] = {"  con espacios  ", "comillas \" y \\ barra", "línea\nnueva",
                                 "Ñandú 🏋", ""};
    for (const std::string& text : texts) {
        // One text fills all nine slots, because the test is about escaping and blanks, not about
        // which member is which. The empty date plays no part in the checks.
        const Client client(text, text, text, text, text, text, text, text, text, Date{});
        const json body = json::parse(client.jsonRepresentation());
        for (const char* key : {"nombre", "apellidos", "direccion", "ciudad", "provincia", "pais",
                                "codigoPostal", "email", "numeroTelefono"}) {
            EXPECT_EQ(body[key], text) << key;
        }
    }
}

TEST(Bodies, TextThatIsNotUtf8StillGivesABody) {
    // The length 8 counts the seven letters and the byte 0xFF, which can never occur in UTF-8. By
    // default nlohmann's dump throws on such a byte; the body must instead carry the replacement
    // character U+FFFD, whose three bytes are expected below.
    const Receipt receipt(1, 2.0, std::string("Mensual\xff", 8));
    const json body = json::parse(receipt.jsonRepresentation(), nullptr, false);
    ASSERT_FALSE(body.is_discarded());
    EXPECT_EQ(body["periodicidad"], "Mensual\xEF\xBF\xBD");
}

TEST(Bodies, Receipt) {
    // A whole amount keeps its fraction digit, so 30 is expected as 30.0, and a negative first
    // argument is passed through.
    expectBody(Receipt(7, 30, "Mensual").jsonRepresentation(), Forms::receipt(7, "30.0"));
    expectBody(Receipt(-42, 25.5, "Anual").jsonRepresentation(),
               Forms::receipt(-42, "25.5", "Anual"));
}

TEST(Bodies, Equipment) {
    Equipment equipment(0, 12, value::nombreEquipamiento, value::descripcionEquipamiento);
    EXPECT_TRUE(equipment.reservas.empty());
    // The creation body is expected without this id and without the reservation added next,
    // although the item holds both by then.
    equipment.idEquipamiento = 9;
    equipment.reservas.push_back(std::make_shared<Reservation>(9, 1, 2, Date{}, Date{}));
    expectBody(equipment.jsonRepresentation(), Forms::equipment(12));
    // The update adds the item's own id, a decimal string too; still no reservations.
    expectBody(equipment.updateRepresentation(),
               Forms::itemUpdate(9, 12, value::nombreEquipamiento, value::descripcionEquipamiento));
}

TEST(Bodies, Reservation) {
    TimeZoneForTest zone("Europe/Madrid");
    // The extra 750 milliseconds show that seconds are cut, not rounded: this moment is
    // 17:30:00.750 and must be written as 17:30:00, as the last check of this test spells out.
    const Date from = localTime(value::reservaDesde) + std::chrono::milliseconds(750);
    const Reservation reservation(3, 55, 41, from, localTime(value::reservaHasta));
    expectBody(reservation.jsonRepresentation(), Forms::reservation(3, 41));
    // An end before the start goes out as it is.
    const Reservation backwards(3, 0, 41, localTime("2019-05-04T18:00:00"), from);
    const json body = json::parse(backwards.jsonRepresentation());
    EXPECT_EQ(body["reservaDesde"], "2019-05-04T18:00:00");
    EXPECT_EQ(body["reservaHasta"], "2019-05-04T17:30:00");
}

TEST(Bodies, Payment) {
    const ClientRef client = sampleClient();
    client->idAbonado = 12;
    const PaymentRef payment = Payment::make(5, client, 3, 2019);
    ASSERT_TRUE(payment);
    // Despite its name the field holds the client itself, the same object that was passed in and
    // not an id.
    EXPECT_EQ(payment->idAbonado, client);
    expectBody(payment->jsonRepresentation(), Forms::payment(12, 3, 2019));
    // A payment cannot be made without a client.
    EXPECT_FALSE(Payment::make(0, nullptr, 3, 2019));

    // The field can still be cleared afterwards. The body takes the id through it at the time of
    // writing, so it then gives 0 where it gave 12 before.
    payment->idAbonado = nullptr;
    expectBody(payment->jsonRepresentation(), Forms::payment(0, 3, 2019));
}

TEST(Bodies, PaymentWithItsAmount) {
    const ClientRef client = sampleClient();
    client->idAbonado = 12;
    const PaymentRef payment = Payment::make(0, client, 3, 2019);
    ASSERT_TRUE(payment);
    const struct {
        std::int64_t cents;
        const char* text;
    } cases[] = {{4550, "45.50"}, {5, "0.05"}, {0, "0.00"}, {100'000'000'000, "1000000000.00"}};
    for (const auto& [cents, text] : cases) {
        payment->importe = cents;
        json expected = Forms::payment(12, 3, 2019);
        expected["importe"] = text;
        expectBody(payment->jsonRepresentation(), expected);
    }
}

}  // namespace
