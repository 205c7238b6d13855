// SPDX-License-Identifier: Apache-2.0
#pragma once
// The operations of the backend's REST interface, one entry each: the application's services
// build their requests from these entries, centro-server routes requests by them, and the tests
// that loop over `api::all` hold every operation to its case.
//
// A path pattern is a series of "/segment": a fixed text, or a piece in braces named after the
// JSON key of the id or number it carries ("/api/pagos/pendientes/{idCentro}/{mes}/{anio}").
// A request path matches when it has as many segments, each fixed one equal and each piece one
// of decimal digits, perhaps after a minus; so a fixed segment of letters never matches a piece
// of another pattern.
//
// Adding an operation touches these files, in this order (a GET whose answer has a form and a
// reader already: 12 files).
//   1. model/Operations.h: its entry below, and its address in `api::all`.
//   2. tests/model/OperationsTest.cpp: the number of operations the table holds.
//   3. centro-server, from the bottom up:
//      - its store function, server/storage/<Record>Store.h and .cpp;
//      - its rule in server/ServerOperations.h and .cpp: one transaction, handing the store the
//        acting user's Access (server/Access.h) so ownership is checked inside it;
//      - only when its body or its answer is of a new kind: the body reader in
//        server/http/RequestBodies.h and .cpp, the answer form in server/http/AnswerForms.h and
//        .cpp;
//      - its route, one line in server/http/ApiRoutes.cpp.
//   4. The application: its service function in services/<Record>Service.h and .cpp, building
//      its request with FrameRequest::to or FrameRequest::with from the entry; a new kind of
//      answer needs its reader beside its record in model/.
//   5. The tests that loop over the table, which fail until it has:
//      - its case in tests/services/OperationCases.cpp (the request the application sends, a good
//        answer, the call and its result);
//      - its row in tests/server/support/OperationRequests.cpp: a good request on the centre
//        with one of everything (tests/server/support/FullCenter.h, made by
//        ServerTest::createFullCenter; a record of a new kind goes there too), served when its
//        manager sends it and answered 404 to another manager. The authorisation matrix, the
//        sessions test, the bad bodies test and the services' request test all send it or
//        compare with it. A bad text for a member of a fixed form goes into `badTexts` of
//        tests/server/BadRequestsTest.cpp, and an attempt mixing two managers' records into
//        `mixed` of tests/server/AuthorisationMatrixTest.cpp.
//   6. Its own route test beside the others of its resource (tests/server/<Resource>RoutesTest).
//   7. Only for a new body reader or answer reader: its row in the table of
//      fuzz/ReaderTargets.cpp and its seeds in fuzz/SeedCorpus.cpp (scripts/fuzz fails a target
//      without seeds).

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

    // Which texts a piece matches: those of decimal digits (a minus before them allowed), or
    // any that is not empty, so that a path of the pattern's shape with a piece of other text
    // can still be told from no operation at all.
    enum class Pieces { decimal, anyText };

    // The texts of the pieces of a path that matches the pattern, in order; nothing when it
    // does not match. The texts point into `requestPath`.
    std::optional<std::vector<std::string_view>> match(std::string_view requestPath,
                                                       Pieces pieces = Pieces::decimal) const;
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
// The clients of a spreadsheet, checked (a dry run) or stored at once (model/ClientImport.h).
inline constexpr Operation importClients{"importClients", post, "/api/abonados/importar/{idCentro}",
                                         actor};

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

// Direct debit: the centre's creditor data, the clients' mandates, the remittances of a month's
// fees and their files.
inline constexpr Operation saveCreditorData{"saveCreditorData", put, "/api/centros/cobro", actor};
inline constexpr Operation getCreditorData{"getCreditorData", get, "/api/centros/cobro/{idCentro}",
                                           actor};
inline constexpr Operation saveMandate{"saveMandate", put, "/api/abonados/mandato", actor};
inline constexpr Operation getMandate{"getMandate", get, "/api/abonados/mandato/{idAbonado}",
                                      actor};
inline constexpr Operation cancelMandate{"cancelMandate", del, "/api/abonados/mandato/{idAbonado}",
                                         actor};
inline constexpr Operation createRemittance{"createRemittance", post, "/api/remesas/crear", actor};
inline constexpr Operation getRemittancesCenter{"getRemittancesCenter", get,
                                                "/api/remesas/centro/{idCentro}", actor};
inline constexpr Operation getRemittance{"getRemittance", get, "/api/remesas/{idRemesa}", actor};
// The file's bytes, application/xml.
inline constexpr Operation getRemittanceFile{"getRemittanceFile", get,
                                             "/api/remesas/{idRemesa}/fichero", actor};
// Body {}: the debits not returned become payments of their months.
inline constexpr Operation markRemittanceCollected{"markRemittanceCollected", post,
                                                   "/api/remesas/{idRemesa}/cobrada", actor};
// Body {"motivo": "AM04"}: the debit comes back, its month pending again.
inline constexpr Operation returnDebit{"returnDebit", post,
                                       "/api/remesas/adeudos/{idAdeudo}/devolucion", actor};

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
    &importClients,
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
    &saveCreditorData,
    &getCreditorData,
    &saveMandate,
    &getMandate,
    &createRemittance,
    &getRemittancesCenter,
    &getRemittance,
    &getRemittanceFile,
    &cancelMandate,
    &markRemittanceCollected,
    &returnDebit,
};

}  // namespace api

// Whether the operation's requests carry an Idempotency-Key: every write but the account
// operations and logout, whose answers carry session tokens that the backend must never keep.
constexpr bool takesIdempotencyKey(const Operation& operation) {
    return operation.method != HttpMethod::get && !operation.account() &&
           operation.name != api::logout.name;
}
