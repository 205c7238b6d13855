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

namespace {

using nlohmann::json;

Date localTime(const char* text) { return parseDate(text, DatePattern::dayAndTime).value(); }

// The body must be one pretty-printed JSON object equal to the expected one; comparing the
// canonical texts also compares JSON types (8001 is not "8001", true is not 1, 30 is not 30.0).
void expectBody(const std::string& body, const json& expected) {
    EXPECT_NE(body.find("{\n    \""), std::string::npos) << body;
    const json parsed = json::parse(body, nullptr, false);
    ASSERT_FALSE(parsed.is_discarded()) << body;
    ASSERT_TRUE(parsed.is_object()) << body;
    EXPECT_EQ(parsed.dump(), expected.dump());
}

TEST(Bodies, User) {
    TimeZoneForTest zone("Europe/Madrid");
    User user("Ana", "García Pérez", localTime("1990-05-12T10:00:00"), "España");
    EXPECT_EQ(user.idUsuario, 0);
    EXPECT_EQ(user.codigoPostal, 0);
    EXPECT_EQ(user.ciudad, "");
    EXPECT_EQ(user.provincia, "");
    user.idUsuario = 99;
    user.codigoPostal = 8001;
    user.ciudad = "Barcelona";
    user.provincia = "Barcelona";
    expectBody(user.jsonRepresentation(), {
                                              {"nombre", "Ana"},
                                              {"apellidos", "García Pérez"},
                                              {"fechaNacimiento", "1990-05-12"},
                                              {"codigoPostal", 8001},
                                              {"ciudad", "Barcelona"},
                                              {"provincia", "Barcelona"},
                                              {"pais", "España"},
                                          });
}

TEST(Bodies, BirthDateKeepsItsCalendarDayWhateverTheHour) {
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
    Center center(7, "Centro Norte", "Gimnasio", "Calle Mayor 1", "Barcelona", "Barcelona",
                  "España", "08001", true, "931112233", "info@norte.example");
    EXPECT_EQ(center.idCentro, 0);
    center.idCentro = 5;
    expectBody(center.jsonRepresentation(), {
                                                {"idGestor", 7},
                                                {"nombreCentro", "Centro Norte"},
                                                {"tipoCentro", "Gimnasio"},
                                                {"direccion", "Calle Mayor 1"},
                                                {"ciudad", "Barcelona"},
                                                {"provincia", "Barcelona"},
                                                {"pais", "España"},
                                                {"codigoPostal", "08001"},
                                                {"privado", true},
                                                {"numeroTelefono", "931112233"},
                                                {"emailContacto", "info@norte.example"},
                                            });
}

TEST(Bodies, EmptyCenter) {
    const CenterRef center = Center::empty();
    EXPECT_EQ(center->idCentro, 0);
    EXPECT_EQ(center->idGestor, 0);
    EXPECT_FALSE(center->privado);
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
    Client client("Ana", "García Pérez", "Calle Mayor 1", "Alcalá", "Madrid", "España", "08001",
                  "ana@example.com", "600111222", localTime("1990-05-12T00:00:00"));
    EXPECT_EQ(client.idAbonado, 0);
    EXPECT_EQ(client.idCentroDeportivo, 0);
    json expected = {
        {"idAbonado", 0},
        {"idCentroDeportivo", 0},
        {"nombre", "Ana"},
        {"apellidos", "García Pérez"},
        {"direccion", "Calle Mayor 1"},
        {"ciudad", "Alcalá"},
        {"provincia", "Madrid"},
        {"pais", "España"},
        {"codigoPostal", "08001"},
        {"email", "ana@example.com"},
        {"numeroTelefono", "600111222"},
        {"fechaNacimiento", "1990-05-12"},
    };
    expectBody(client.jsonRepresentation(), expected);
    client.idAbonado = 57;
    client.idCentroDeportivo = -3;
    expected["idAbonado"] = 57;
    expected["idCentroDeportivo"] = -3;
    expectBody(client.jsonRepresentation(), expected);
}

TEST(Bodies, TextsTravelExactlyAsHeld) {
    const std::string texts[] = {"  con espacios  ", "comillas \" y \\ barra", "línea\nnueva",
                                 "Ñandú 🏋", ""};
    for (const std::string& text : texts) {
        const Client client(text, text, text, text, text, text, text, text, text, Date{});
        const json body = json::parse(client.jsonRepresentation());
        for (const char* key : {"nombre", "apellidos", "direccion", "ciudad", "provincia", "pais",
                                "codigoPostal", "email", "numeroTelefono"}) {
            EXPECT_EQ(body[key], text) << key;
        }
    }
}

TEST(Bodies, TextThatIsNotUtf8StillGivesABody) {
    const Receipt receipt(1, 2.0, std::string("Mensual\xff", 8));
    const json body = json::parse(receipt.jsonRepresentation(), nullptr, false);
    ASSERT_FALSE(body.is_discarded());
    EXPECT_EQ(body["periodicidad"], "Mensual\xEF\xBF\xBD");
}

TEST(Bodies, Receipt) {
    expectBody(Receipt(7, 30, "Mensual").jsonRepresentation(),
               {{"idAbonado", "7"}, {"importe", "30.0"}, {"periodicidad", "Mensual"}});
    expectBody(Receipt(-42, 25.5, "Anual").jsonRepresentation(),
               {{"idAbonado", "-42"}, {"importe", "25.5"}, {"periodicidad", "Anual"}});
}

TEST(Bodies, Equipment) {
    Equipment equipment(0, 12, "Bicicleta estática", "Sala 2");
    EXPECT_TRUE(equipment.reservas.empty());
    equipment.idEquipamiento = 9;
    equipment.reservas.push_back(std::make_shared<Reservation>(9, 1, 2, Date{}, Date{}));
    expectBody(equipment.jsonRepresentation(), {
                                                   {"idCentroDeportivo", "12"},
                                                   {"nombreEquipamiento", "Bicicleta estática"},
                                                   {"descripcionEquipamiento", "Sala 2"},
                                               });
}

TEST(Bodies, Reservation) {
    TimeZoneForTest zone("Europe/Madrid");
    const Date from = localTime("2019-05-04T17:30:00") + std::chrono::milliseconds(750);
    const Reservation reservation(3, 55, 41, from, localTime("2019-05-04T18:00:00"));
    expectBody(reservation.jsonRepresentation(), {
                                                     {"idEquipamiento", "3"},
                                                     {"idAbonado", "41"},
                                                     {"reservaDesde", "2019-05-04T17:30:00"},
                                                     {"reservaHasta", "2019-05-04T18:00:00"},
                                                 });
    // An end before the start goes out as it is.
    const Reservation backwards(3, 0, 41, localTime("2019-05-04T18:00:00"), from);
    const json body = json::parse(backwards.jsonRepresentation());
    EXPECT_EQ(body["reservaDesde"], "2019-05-04T18:00:00");
    EXPECT_EQ(body["reservaHasta"], "2019-05-04T17:30:00");
}

TEST(Bodies, Payment) {
    auto client = std::make_shared<Client>("", "", "", "", "", "", "", "", "", Date{});
    client->idAbonado = 12;
    const PaymentRef payment = Payment::make(5, client, 3, 2019);
    ASSERT_TRUE(payment);
    EXPECT_EQ(payment->idAbonado, client);
    expectBody(payment->jsonRepresentation(),
               {{"idAbonado", {{"idAbonado", 12}}}, {"mes", "3"}, {"anio", "2019"}});
    EXPECT_FALSE(Payment::make(0, nullptr, 3, 2019));

    payment->idAbonado = nullptr;
    expectBody(payment->jsonRepresentation(),
               {{"idAbonado", {{"idAbonado", 0}}}, {"mes", "3"}, {"anio", "2019"}});
}

}  // namespace
