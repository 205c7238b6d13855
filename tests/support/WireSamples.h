// SPDX-License-Identifier: Apache-2.0
#pragma once
// The one set of wire samples of the tests and benchmarks, all from one set of values: the
// client Ana García Pérez (12) of centre 3, managed by user 7, with a monthly fee of 30.0; item 3
// and its reservation 8 by client 41; payment 77 of March 2019.
//
//   samples::   what the backend answers (ids as JSON numbers, members in the record's order),
//               and the records the application builds before it sends them;
//   Forms::     the request bodies as the application writes them (ids of users, centres and
//               clients as numbers, those of fees, items and reservations and the month and year
//               of a payment as decimal strings).
//
// Parameters are what the tests vary; everything else is the sample's own value.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "model/Center.h"
#include "model/Client.h"
#include "model/User.h"

namespace samples {

using Json = nlohmann::ordered_json;

// The values of the samples.
namespace value {
// The client.
inline constexpr const char* nombre = "Ana";
inline constexpr const char* apellidos = "García Pérez";
inline constexpr const char* direccion = "Calle Mayor 1";
inline constexpr const char* ciudad = "Alcalá de Henares";
inline constexpr const char* provincia = "Madrid";
inline constexpr const char* pais = "España";
inline constexpr const char* codigoPostal = "28801";
inline constexpr const char* email = "ana@example.com";
inline constexpr const char* numeroTelefono = "600111222";
inline constexpr const char* fechaNacimiento = "1990-05-12";
// The centre.
inline constexpr const char* nombreCentro = "Centro Norte";
inline constexpr const char* tipoCentro = "Box de Crossfit";
inline constexpr const char* direccionCentro = "Av. Diagonal 10";
inline constexpr const char* ciudadCentro = "Barcelona";
inline constexpr const char* provinciaCentro = "Barcelona";
inline constexpr const char* codigoPostalCentro = "08001";
inline constexpr bool privado = true;
inline constexpr const char* numeroTelefonoCentro = "934000000";
inline constexpr const char* emailContacto = "norte@example.com";
// The manager, and the credentials of the stored session.
inline constexpr const char* nombreGestor = "Lucía";
inline constexpr const char* apellidosGestor = "Martín Ruiz";
inline constexpr const char* fechaNacimientoGestor = "1985-11-30";
inline constexpr std::int64_t codigoPostalGestor = 8001;
inline constexpr const char* emailGestor = "ana@centro.es";
inline constexpr const char* password = "secreto-1";  // long enough for a new account
// The item and its reservation.
inline constexpr const char* nombreEquipamiento = "Bicicleta estática";
inline constexpr const char* descripcionEquipamiento = "Sala 2, junto a la ventana";
inline constexpr const char* reservaDesde = "2019-05-04T17:30:00";
inline constexpr const char* reservaHasta = "2019-05-04T18:00:00";
}  // namespace value

// ---- answers, as the backend writes them ---------------------------------------------------

// A client object with all twelve members.
Json clientJson(std::int64_t idAbonado = 12, const std::string& apellidos = value::apellidos,
                const std::string& nombre = value::nombre);
// A client as a payment list may embed it: its id and the members that form needs.
Json embeddedClientJson(std::int64_t idAbonado = 12,
                        const std::string& apellidos = value::apellidos,
                        const std::string& nombre = value::nombre);
// The centre lookup's answer.
Json centerJson(std::int64_t idCentro = 3);
// A fee object; its "importe" as given.
Json receiptJson(Json importe = 30.0);
Json reservationJson(std::int64_t idReserva = 8, const std::string& desde = value::reservaDesde,
                     const std::string& hasta = value::reservaHasta,
                     std::int64_t idEquipamiento = 3, std::int64_t idAbonado = 41);
Json equipmentJson(std::int64_t idEquipamiento = 3, Json reservas = Json::array(),
                   const std::string& nombre = value::nombreEquipamiento,
                   const std::string& descripcion = value::descripcionEquipamiento);
// An element of the payment lists with the client embedded as given.
Json paymentJson(std::int64_t idPagoAbonado = 77, Json client = clientJson(), std::int64_t mes = 3,
                 std::int64_t anio = 2019);
// The same with embeddedClientJson(idAbonado, apellidos).
Json paymentJson(std::int64_t idPagoAbonado, std::int64_t idAbonado,
                 const std::string& apellidos = value::apellidos);

// ---- records, as the application builds them -----------------------------------------------

UserRef sampleUser();
CenterRef sampleCenter(std::int64_t idGestor = 7);
// The client with both ids 0, as the details screen builds it before creating it.
ClientRef sampleClient(const std::string& apellidos = value::apellidos,
                       const std::string& nombre = value::nombre);

}  // namespace samples

namespace Forms {

// With "email" only when one is given, as the account creation screen sends it.
nlohmann::json user(const std::string& nombre = samples::value::nombreGestor,
                    const std::string& apellidos = samples::value::apellidosGestor,
                    const std::optional<std::string>& email = std::nullopt);
nlohmann::json credentials(const std::string& email = samples::value::emailGestor,
                           const std::string& password = samples::value::password);
nlohmann::json center(std::int64_t idGestor = 7,
                      const std::string& nombreCentro = samples::value::nombreCentro);
nlohmann::json client(std::int64_t idCentroDeportivo = 3,
                      const std::string& nombre = samples::value::nombre,
                      const std::string& apellidos = samples::value::apellidos,
                      std::int64_t idAbonado = 0);
nlohmann::json receipt(std::int64_t idAbonado = 12, const std::string& importe = "30.0",
                       const std::string& periodicidad = "Mensual");
nlohmann::json equipment(std::int64_t idCentroDeportivo = 3,
                         const std::string& nombre = samples::value::nombreEquipamiento,
                         const std::string& descripcion = samples::value::descripcionEquipamiento);
// The item's update: its creation form with its own id, also a decimal string.
nlohmann::json itemUpdate(std::int64_t idEquipamiento, std::int64_t idCentroDeportivo,
                          const std::string& nombre, const std::string& descripcion);
nlohmann::json reservation(std::int64_t idEquipamiento = 3, std::int64_t idAbonado = 41,
                           const std::string& desde = samples::value::reservaDesde,
                           const std::string& hasta = samples::value::reservaHasta);
nlohmann::json payment(std::int64_t idAbonado = 12, std::int64_t mes = 3, std::int64_t anio = 2019);

}  // namespace Forms
