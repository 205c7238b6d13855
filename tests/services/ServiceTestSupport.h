#pragma once
// What the service tests share: a fixture with the loopback backend, answers as the backend
// writes them, records to send, and a count of the "JSON Error " console lines.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "model/Center.h"
#include "model/Client.h"
#include "model/Equipment.h"
#include "model/Payment.h"
#include "model/Receipt.h"
#include "model/Reservation.h"
#include "model/User.h"
#include "platform/DateText.h"
#include "tests/support/TestBackend.h"

using Json = nlohmann::ordered_json;

class ServiceTest : public ::testing::Test {
protected:
    void SetUp() override { backend.useAsBackend(); }
    TestBackend backend;
};

// Runs `call` and gives the number of console lines that begin with "JSON Error ", failing the
// test if anything else was printed.
inline int jsonErrorLines(const std::function<void()>& call) {
    ::testing::internal::CaptureStdout();
    call();
    std::istringstream printed(::testing::internal::GetCapturedStdout());
    int count = 0;
    for (std::string line; std::getline(printed, line);) {
        if (line.rfind("JSON Error ", 0) == 0) {
            ++count;
        } else {
            ADD_FAILURE() << "unexpected console line: " << line;
        }
    }
    return count;
}

inline Date day(const char* text) { return parseDate(text, DatePattern::day).value(); }
inline Date dayAndTime(const char* text) {
    return parseDate(text, DatePattern::dayAndTime).value();
}

inline UserRef sampleUser() {
    auto user = std::make_shared<User>("Lucía", "Martín Ruiz", day("1985-11-30"), "España");
    user->codigoPostal = 8001;
    user->ciudad = "Barcelona";
    user->provincia = "Barcelona";
    return user;
}

inline CenterRef sampleCenter(std::int64_t idGestor = 5) {
    return std::make_shared<Center>(idGestor, "Centro Norte", "Gimnasio", "Av. Diagonal 10",
                                    "Barcelona", "Barcelona", "España", "08001", true, "934000000",
                                    "norte@example.com");
}

inline ClientRef sampleClient(std::string apellidos = "García Pérez", std::string nombre = "Ana") {
    return std::make_shared<Client>(std::move(nombre), std::move(apellidos), "Calle Mayor 1",
                                    "Alcalá", "Madrid", "España", "28801", "ana@example.com",
                                    "600111222", day("1990-05-12"));
}

inline Json centerJson(std::int64_t idCentro = 5) {
    return {
        {"idGestor", 7},
        {"nombreCentro", "Centro Norte"},
        {"tipoCentro", "Box de Crossfit"},
        {"direccion", "Av. Diagonal 10"},
        {"ciudad", "Barcelona"},
        {"provincia", "Barcelona"},
        {"pais", "España"},
        {"codigoPostal", "08001"},
        {"privado", true},
        {"numeroTelefono", "934000000"},
        {"emailContacto", "norte@example.com"},
        {"idCentro", idCentro},
    };
}

inline Json clientJson(std::int64_t idAbonado = 12, const std::string& apellidos = "García Pérez",
                       const std::string& nombre = "Ana") {
    return {
        {"idAbonado", idAbonado},
        {"idCentroDeportivo", 3},
        {"nombre", nombre},
        {"apellidos", apellidos},
        {"direccion", "Calle Mayor 1"},
        {"ciudad", "Alcalá"},
        {"provincia", "Madrid"},
        {"pais", "España"},
        {"codigoPostal", "28801"},
        {"email", "ana@example.com"},
        {"numeroTelefono", "600111222"},
        {"fechaNacimiento", "1990-05-12"},
    };
}

inline Json reservationJson(std::int64_t idReserva,
                            const std::string& desde = "2019-05-04T17:30:00",
                            const std::string& hasta = "2019-05-04T18:00:00") {
    return {
        {"reservaDesde", desde},  {"reservaHasta", hasta}, {"idEquipamiento", 3},
        {"idReserva", idReserva}, {"idAbonado", 41},
    };
}

inline Json equipmentJson(std::int64_t idEquipamiento, Json reservas = Json::array()) {
    return {
        {"idEquipamiento", idEquipamiento},
        {"idCentroDeportivo", 4},
        {"nombreEquipamiento", "Bicicleta estática"},
        {"descripcionEquipamiento", "Sala 2"},
        {"reservas", std::move(reservas)},
    };
}

// A payment of the month lists; the embedded client carries only what the lists need.
inline Json paymentJson(std::int64_t idPagoAbonado, std::int64_t idAbonado,
                        const std::string& apellidos = "García Pérez") {
    return {
        {"idPagoAbonado", idPagoAbonado},
        {"idAbonado",
         {{"idAbonado", idAbonado},
          {"nombre", "Ana"},
          {"apellidos", apellidos},
          {"numeroTelefono", "600111222"},
          {"fechaNacimiento", "1990-05-12"}}},
        {"mes", 3},
        {"anio", 2019},
    };
}
