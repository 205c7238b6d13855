/*
 * Builds sample answers as JSON objects whose defaults let a test change just the value it is
 * about. The builders nest: equipmentJson holds a list of reservations and paymentJson a whole
 * client. Each call returns a new value, so a test can erase or replace members without touching
 * another's sample.
 */
#pragma once
// Answers as the backend writes them, for the reader tests.

#include <cstdint>
#include <string>

#include "tests/model/ReaderCases.h"

inline Json clientJson(std::int64_t id = 12, const std::string& apellidos = "García Pérez",
                       const std::string& nombre = "Ana") {
    // Each inner pair begins with a string, which is what makes the library build an object here
    // and not an array.
    return {
        {"idAbonado", id},
        {"idCentroDeportivo", 3},
        {"nombre", nombre},
        {"apellidos", apellidos},
        {"direccion", "Calle Mayor 1"},
        {"ciudad", "Alcalá"},
        {"provincia", "Madrid"},
        {"pais", "España"},
        {"codigoPostal", "08001"},
        {"email", "ana@example.com"},
        {"numeroTelefono", "600111222"},
        {"fechaNacimiento", "1990-05-12"},
    };
}

inline Json reservationJson(std::int64_t id = 8, const std::string& from = "2019-05-04T17:30:00",
                            const std::string& to = "2019-05-04T18:00:00") {
    return {
        {"idReserva", id},      {"idEquipamiento", 3}, {"idAbonado", 41},
        {"reservaDesde", from}, {"reservaHasta", to},
    };
}

// The default reservation names item 3 whatever id is passed here. Pass Json::array() for an item
// without reservations.
inline Json equipmentJson(std::int64_t id = 3, Json reservas = Json::array({reservationJson()})) {
    return {
        {"idEquipamiento", id},
        {"idCentroDeportivo", 12},
        {"nombreEquipamiento", "Bicicleta estática"},
        {"descripcionEquipamiento", "Sala 2, junto a la ventana"},
        {"reservas", std::move(reservas)},
    };
}

inline Json paymentJson(std::int64_t id = 77, Json client = clientJson()) {
    return {
        {"idPagoAbonado", id},
        {"idAbonado", std::move(client)},
        {"mes", 3},
        {"anio", 2019},
    };
}

// A list holding a valid element and then the one given.
inline std::string afterValid(const Json& valid, const Json& element) {
    return Json::array({valid, element}).dump();
}
