#include "server/http/ApiRoutes.h"

#include <array>
#include <optional>

#include "server/http/AnswerForms.h"
#include "server/http/DecimalId.h"
#include "server/http/RequestBodies.h"

namespace {

using httplib::Request;
using httplib::Response;

void answer(Response& response, int status, const nlohmann::json& body) {
    response.status = status;
    response.set_content(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                         "application/json");
}

void refuse(Response& response, const ApiError& error) {
    answer(response, error.status, {{"error", error.message}});
}

// 200 with the form of the value, or the refusal.
template <class T, class Form>
void send(Response& response, const Outcome<T>& outcome, Form&& form) {
    if (outcome.ok()) {
        answer(response, 200, form(outcome.value()));
    } else {
        refuse(response, outcome.error());
    }
}

// The user named by the idUsuario header; 400 when it is absent or not a decimal id.
std::optional<std::int64_t> headerUser(const Request& request, Response& response) {
    std::optional<std::int64_t> user;
    if (request.has_header("idUsuario")) {
        user = parseDecimalId(request.get_header_value("idUsuario"));
    }
    if (!user) {
        refuse(response, Refusal::badRequest("the idUsuario header must hold a decimal user id"));
    }
    return user;
}

// The ids captured from the path; 400 when one is not a decimal 64-bit integer.
template <std::size_t count>
std::optional<std::array<std::int64_t, count>> pathIds(const Request& request, Response& response) {
    std::array<std::int64_t, count> ids{};
    for (std::size_t index = 0; index < count; ++index) {
        const std::optional<std::int64_t> id = parseDecimalId(request.matches[index + 1].str());
        if (!id) {
            refuse(response, Refusal::badRequest("ids in the path must be decimal integers"));
            return std::nullopt;
        }
        ids[index] = *id;
    }
    return ids;
}

auto idForm(const char* key) {
    return [key](std::int64_t id) { return idAnswer(key, id); };
}

// A route that names the acting user and reads a body: handle(user, form, response).
template <class Read, class Handle>
httplib::Server::Handler withBody(Read read, Handle handle) {
    return [read, handle](const Request& request, Response& response) {
        const std::optional<std::int64_t> user = headerUser(request, response);
        if (!user) {
            return;
        }
        const auto form = read(request.body);
        if (!form.ok()) {
            refuse(response, form.error());
            return;
        }
        handle(*user, form.value(), response);
    };
}

// A route that names the acting user and takes count ids from its path: handle(user, ids,
// response).
template <std::size_t count, class Handle>
httplib::Server::Handler withPath(Handle handle) {
    return [handle](const Request& request, Response& response) {
        const std::optional<std::int64_t> user = headerUser(request, response);
        if (!user) {
            return;
        }
        const auto ids = pathIds<count>(request, response);
        if (ids) {
            handle(*user, *ids, response);
        }
    };
}

}  // namespace

void installApiRoutes(httplib::Server& http, ServerOperations& operations) {
    ServerOperations* ops = &operations;

    // The three account operations name no acting user.
    http.Post("/api/credenciales/login", [ops](const Request& request, Response& response) {
        const auto credentials = readCredentialsBody(request.body);
        if (!credentials.ok()) {
            refuse(response, credentials.error());
            return;
        }
        send(response, ops->login(credentials.value()), idForm("idUsuario"));
    });
    http.Post("/api/usuarios/crear", [ops](const Request& request, Response& response) {
        const auto user = readUserBody(request.body);
        if (!user.ok()) {
            refuse(response, user.error());
            return;
        }
        send(response, ops->createUser(user.value()), idForm("idUsuario"));
    });
    // The header names the user the credentials are for.
    http.Post("/api/credenciales/crear",
              withBody(readCredentialsBody,
                       [ops](std::int64_t user, const CredentialsEntry& c, Response& response) {
                           send(response, ops->createCredentials(user, c), idForm("idUsuario"));
                       }));

    http.Post("/api/centros/crear",
              withBody(readCenterBody,
                       [ops](std::int64_t user, const Center& centre, Response& response) {
                           send(response, ops->createCenters(user, centre), idForm("idCentro"));
                       }));
    http.Get(R"(/api/centros/usuario/([^/]+))",
             withPath<1>([ops](std::int64_t user, auto ids, Response& response) {
                 send(response, ops->getCenter(user, ids[0]), centreAnswer);
             }));

    http.Get(R"(/api/abonados/centro/([^/]+))",
             withPath<1>([ops](std::int64_t user, auto ids, Response& response) {
                 send(response, ops->getClientsCenter(user, ids[0]), clientsAnswer);
             }));
    http.Get(R"(/api/abonados/([^/]+))",
             withPath<1>([ops](std::int64_t user, auto ids, Response& response) {
                 send(response, ops->getClientInformation(user, ids[0]), clientAnswer);
             }));
    http.Post("/api/abonados/crear",
              withBody(readClientBody,
                       [ops](std::int64_t user, const ClientEntry& client, Response& response) {
                           send(response, ops->createClient(user, client), idForm("idAbonado"));
                       }));
    http.Put("/api/abonados/actualizar",
             withBody(readClientBody,
                      [ops](std::int64_t user, const ClientEntry& client, Response& response) {
                          send(response, ops->updateClient(user, client), clientAnswer);
                      }));

    http.Post(
        "/api/cuotas/crear",
        withBody(readReceiptBody, [ops](std::int64_t user, const Receipt& fee, Response& response) {
            send(response, ops->createReceipt(user, fee), feeAnswer);
        }));
    http.Get(R"(/api/cuotas/([^/]+))",
             withPath<1>([ops](std::int64_t user, auto ids, Response& response) {
                 send(response, ops->getReceiptForUser(user, ids[0]), feeAnswer);
             }));

    http.Get(R"(/api/equipamiento/centro/([^/]+))",
             withPath<1>([ops](std::int64_t user, auto ids, Response& response) {
                 send(response, ops->getEquipmentsForCenter(user, ids[0]), equipmentAnswer);
             }));
    http.Post("/api/equipamiento/crear",
              withBody(readEquipmentBody, [ops](std::int64_t user, const EquipmentEntry& item,
                                                Response& response) {
                  send(response, ops->createEquipment(user, item), idForm("idEquipamiento"));
              }));
    http.Post(
        "/api/equipamiento/reservar",
        withBody(readReservationBody,
                 [ops](std::int64_t user, const ReservationEntry& reservation, Response& response) {
                     send(response, ops->createReservationForEquipment(user, reservation),
                          idForm("idReserva"));
                 }));

    http.Get(R"(/api/pagos/pendientes/([^/]+)/([^/]+)/([^/]+))",
             withPath<3>([ops](std::int64_t user, auto ids, Response& response) {
                 send(response, ops->getPendingPayments(user, ids[0], ids[1], ids[2]),
                      pendingAnswer);
             }));
    http.Get(R"(/api/pagos/abonados/([^/]+)/([^/]+)/([^/]+))",
             withPath<3>([ops](std::int64_t user, auto ids, Response& response) {
                 send(response, ops->getPaidPayments(user, ids[0], ids[1], ids[2]), paidAnswer);
             }));
    http.Post("/api/pagos/crear",
              withBody(readPaymentBody, [ops](std::int64_t user, const PaymentRequest& payment,
                                              Response& response) {
                  send(response,
                       ops->createPayment(user, payment.idAbonado, payment.mes, payment.anio),
                       idForm("idPagoAbonado"));
              }));
}
