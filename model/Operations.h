// SPDX-License-Identifier: Apache-2.0
#pragma once
// The operations of the backend's REST interface, one entry each: the application's services
// build their requests from these entries, centro-server routes requests by them, and the tests
// that loop over `api::all` hold every operation to its case.
//
// A path pattern is a series of "/segment": a fixed text, or a piece in braces named after the
// JSON key of the id or number it carries ("/api/pagos/pendientes/{idCentro}/{mes}/{anio}").
// A request path matches when it has as many segments, each fixed one equal and each piece one
// not empty.
//
// Adding an operation, in this order:
//   1. Its entry below, and its address in `api::all`.
//   2. centro-server: its store function (server/storage/), its rule in ServerOperations (one
//      transaction, the access check), its request-body reader and answer form if new ones
//      (server/http/RequestBodies, AnswerForms), and its route, one line in
//      server/http/ApiRoutes.cpp. Until it is routed, the server tests that loop over the
//      table fail.
//   3. The application: its service function, building its request with FrameRequest::to or
//      FrameRequest::with from the entry. Until it has its case, the services' request table
//      test fails.
//   4. The tests: its case in tests/services/OperationRequestsTest.cpp, its attempts in
//      tests/server/AuthorisationMatrixTest.cpp (any operation on a centre's data), its body
//      row in tests/server/BadRequestsTest.cpp (any operation with a body), and its own route
//      test beside the others of its resource.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class HttpMethod { get, post, put, del };

// "GET", "POST", "PUT" or "DELETE".
std::string_view methodName(HttpMethod method);

// What the idUsuario header names.
enum class UserHeader {
    none,     // it is not sent: sign-in, user creation
    subject,  // the user an account operation is for: credential creation
    actor,    // the manager acting on its centre's data
};

struct Operation {
    std::string_view name;  // the name of the application's operation
    HttpMethod method;
    std::string_view path;  // the pattern
    UserHeader userHeader;

    // An account operation acts for no signed-in manager.
    constexpr bool account() const { return userHeader != UserHeader::actor; }

    constexpr std::size_t pieceCount() const {
        std::size_t count = 0;
        for (const char c : path) count += c == '{';
        return count;
    }

    // The path with the pieces written in order as decimal integers. Throws
    // std::invalid_argument when their count is not the pattern's.
    std::string pathWith(std::span<const std::int64_t> pieces) const;

    // The texts of the pieces of a path that matches the pattern, in order; nothing when it
    // does not match. The texts point into `requestPath`.
    std::optional<std::vector<std::string_view>> match(std::string_view requestPath) const;
};

namespace api {

using enum HttpMethod;
using enum UserHeader;

inline constexpr Operation login{"login", post, "/api/credenciales/login", none};
inline constexpr Operation createCredentials{"createCredentials", post, "/api/credenciales/crear",
                                             subject};
inline constexpr Operation createUser{"createUser", post, "/api/usuarios/crear", none};
// Ends the session of the request's token; body {}.
inline constexpr Operation logout{"logout", post, "/api/credenciales/logout", actor};

inline constexpr Operation createCenters{"createCenters", post, "/api/centros/crear", actor};
inline constexpr Operation getCenter{"getCenter", get, "/api/centros/usuario/{idUsuario}", actor};

inline constexpr Operation getClientsCenter{"getClientsCenter", get,
                                            "/api/abonados/centro/{idCentro}", actor};
inline constexpr Operation getClientInformation{"getClientInformation", get,
                                                "/api/abonados/{idAbonado}", actor};
inline constexpr Operation createClient{"createClient", post, "/api/abonados/crear", actor};
inline constexpr Operation updateClient{"updateClient", put, "/api/abonados/actualizar", actor};

inline constexpr Operation createReceipt{"createReceipt", post, "/api/cuotas/crear", actor};
inline constexpr Operation getReceiptForUser{"getReceiptForUser", get, "/api/cuotas/{idAbonado}",
                                             actor};

inline constexpr Operation getEquipmentsForCenter{"getEquipmentsForCenter", get,
                                                  "/api/equipamiento/centro/{idCentro}", actor};
inline constexpr Operation createEquipment{"createEquipment", post, "/api/equipamiento/crear",
                                           actor};
inline constexpr Operation createReservationForEquipment{"createReservationForEquipment", post,
                                                         "/api/equipamiento/reservar", actor};
inline constexpr Operation cancelReservation{"cancelReservation", del,
                                             "/api/equipamiento/reservas/{idReserva}", actor};
inline constexpr Operation updateEquipment{"updateEquipment", put, "/api/equipamiento/actualizar",
                                           actor};
inline constexpr Operation deleteEquipment{"deleteEquipment", del,
                                           "/api/equipamiento/{idEquipamiento}", actor};

inline constexpr Operation getPendingPayments{
    "getPendingPayments", get, "/api/pagos/pendientes/{idCentro}/{mes}/{anio}", actor};
inline constexpr Operation getPaidPayments{"getPaidPayments", get,
                                           "/api/pagos/abonados/{idCentro}/{mes}/{anio}", actor};
inline constexpr Operation createPayment{"createPayment", post, "/api/pagos/crear", actor};
inline constexpr Operation getMonthSummary{"getMonthSummary", get,
                                           "/api/pagos/resumen/{idCentro}/{mes}/{anio}", actor};
inline constexpr Operation getDebts{"getDebts", get, "/api/pagos/deudas/{idCentro}", actor};
inline constexpr Operation voidPayment{"voidPayment", del, "/api/pagos/{idPagoAbonado}", actor};

// Every operation. No path matches two entries of one method, so their order does not matter.
inline constexpr std::array all = {
    &login,
    &createCredentials,
    &createUser,
    &logout,
    &createCenters,
    &getCenter,
    &getClientsCenter,
    &getClientInformation,
    &createClient,
    &updateClient,
    &createReceipt,
    &getReceiptForUser,
    &getEquipmentsForCenter,
    &createEquipment,
    &createReservationForEquipment,
    &cancelReservation,
    &updateEquipment,
    &deleteEquipment,
    &getPendingPayments,
    &getPaidPayments,
    &createPayment,
    &getMonthSummary,
    &getDebts,
    &voidPayment,
};

}  // namespace api
