#pragma once
// Request bodies written the way the application writes them: numbers for the ids of users,
// centres and clients, decimal strings for the ids of fees, equipment and reservations and for
// the month and year of a payment, whose client is a nested {"idAbonado": n}.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace Forms {

nlohmann::json user(const std::string& nombre = "Ana", const std::string& apellidos = "Pérez");
nlohmann::json credentials(const std::string& email, const std::string& password);
nlohmann::json centre(std::int64_t idGestor, const std::string& nombreCentro = "Centro Uno");
nlohmann::json client(std::int64_t idCentroDeportivo, const std::string& nombre,
                      const std::string& apellidos, std::int64_t idAbonado = 0);
nlohmann::json fee(std::int64_t idAbonado, const std::string& importe,
                   const std::string& periodicidad = "Mensual");
nlohmann::json equipment(std::int64_t idCentroDeportivo, const std::string& nombre);
nlohmann::json reservation(std::int64_t idEquipamiento, std::int64_t idAbonado,
                           const std::string& desde, const std::string& hasta);
nlohmann::json payment(std::int64_t idAbonado, std::int64_t mes, std::int64_t anio);

}  // namespace Forms
