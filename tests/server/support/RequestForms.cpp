/*
 * Builds the JSON bodies that tests post to the server, with fixed sample values for the fields a
 * test seldom cares about. Each function is independent and keeps no state; the ids passed in are
 * those the server gave in earlier answers. In the nested braces, a list made up only of pairs
 * that start with a string becomes a JSON object.
 */
#include "tests/server/support/RequestForms.h"

namespace Forms {

// The postal code is a number here, 8001, while centre() and client() send theirs as five-digit
// strings such as "08001".
nlohmann::json user(const std::string& nombre, const std::string& apellidos) {
    return {{"nombre", nombre},     {"apellidos", apellidos}, {"fechaNacimiento", "1990-05-12"},
            {"codigoPostal", 8001}, {"ciudad", "Barcelona"},  {"provincia", "Barcelona"},
            {"pais", "España"}};
}

nlohmann::json credentials(const std::string& email, const std::string& password) {
    return {{"email", email}, {"password", password}};
}

nlohmann::json centre(std::int64_t idGestor, const std::string& nombreCentro) {
    return {{"idGestor", idGestor},
            {"nombreCentro", nombreCentro},
            {"tipoCentro", "Polideportivo"},
            {"direccion", "Avenida Diagonal 1"},
            {"ciudad", "Barcelona"},
            {"provincia", "Barcelona"},
            {"pais", "España"},
            {"codigoPostal", "08001"},
            {"privado", true},
            {"numeroTelefono", "930000000"},
            {"emailContacto", "info@uno.example"}};
}

nlohmann::json client(std::int64_t idCentroDeportivo, const std::string& nombre,
                      const std::string& apellidos, std::int64_t idAbonado) {
    return {{"idAbonado", idAbonado},
            {"idCentroDeportivo", idCentroDeportivo},
            {"nombre", nombre},
            {"apellidos", apellidos},
            {"direccion", "Calle Sol 3"},
            {"ciudad", "Girona"},
            {"provincia", "Girona"},
            {"pais", "España"},
            {"codigoPostal", "17001"},
            {"email", nombre + "@correo.example"},
            {"numeroTelefono", "600111222"},
            {"fechaNacimiento", "2000-01-01"}};
}

nlohmann::json fee(std::int64_t idAbonado, const std::string& importe,
                   const std::string& periodicidad) {
    // importe goes out as the text given, neither parsed nor checked, so a test can send a
    // malformed amount.
    return {{"idAbonado", std::to_string(idAbonado)},
            {"importe", importe},
            {"periodicidad", periodicidad}};
}

nlohmann::json equipment(std::int64_t idCentroDeportivo, const std::string& nombre) {
    return {{"idCentroDeportivo", std::to_string(idCentroDeportivo)},
            {"nombreEquipamiento", nombre},
            {"descripcionEquipamiento", "Descripción de " + nombre}};
}

nlohmann::json reservation(std::int64_t idEquipamiento, std::int64_t idAbonado,
                           const std::string& desde, const std::string& hasta) {
    return {{"idEquipamiento", std::to_string(idEquipamiento)},
            {"idAbonado", std::to_string(idAbonado)},
            {"reservaDesde", desde},
            {"reservaHasta", hasta}};
}

nlohmann::json payment(std::int64_t idAbonado, std::int64_t mes, std::int64_t anio) {
    // The doubled inner braces make an object; single ones would give the array ["idAbonado", 7].
    // For client 7, month 3 and year 2024 the body is {"idAbonado": {"idAbonado": 7}, "mes": "3",
    // "anio": "2024"}.
    return {{"idAbonado", {{"idAbonado", idAbonado}}},
            {"mes", std::to_string(mes)},
            {"anio", std::to_string(anio)}};
}

}  // namespace Forms
