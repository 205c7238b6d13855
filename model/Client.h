// SPDX-License-Identifier: Apache-2.0
#pragma once
// A member ("abonado") of the centre. One instance is shared by the lists, the payments that
// embed it and the screen it is handed to. A client read from an answer lives in the block of
// that read (model/RecordPool.h), its texts with it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <simdjson.h>

#include "model/JsonKeys.h"
#include "model/Text.h"
#include "platform/DateText.h"

class Client;
using ClientRef = std::shared_ptr<Client>;

class Client {
public:
    std::int64_t idAbonado = 0;          // 0 until the backend has assigned one
    std::int64_t idCentroDeportivo = 0;  // 0 until set
    Text nombre;
    Text apellidos;
    Text direccion;
    Text ciudad;
    Text provincia;
    Text pais;
    Text codigoPostal;
    Text email;
    Text numeroTelefono;
    std::optional<Date> fechaNacimiento;  // none when unknown; only its calendar date travels

    // An empty client: texts empty, ids 0, no date of birth. What a reader fills in.
    Client() = default;
    Client(std::string_view nombre, std::string_view apellidos, std::string_view direccion,
           std::string_view ciudad, std::string_view provincia, std::string_view pais,
           std::string_view codigoPostal, std::string_view email, std::string_view numeroTelefono,
           std::optional<Date> fechaNacimiento);

    // Creation and update body: all twelve members, ids as JSON numbers.
    std::string jsonRepresentation() const;
};

// One client object: all twelve members present with their JSON types, "fechaNacimiento" a
// "yyyy-MM-dd" text or null; other members ignored.
std::optional<ClientRef> readClient(simdjson::ondemand::value value);

// An array of client objects, in the array's order; one bad element gives no list at all.
std::optional<std::vector<ClientRef>> readClients(simdjson::ondemand::value value);

// The client embedded in a payment: "nombre", "apellidos", "numeroTelefono" and
// "fechaNacimiento" required; "direccion", "ciudad", "pais", "codigoPostal", "email",
// "idAbonado" and "idCentroDeportivo" taken when present (and must then have their type),
// otherwise left at their starting value; every other member, "provincia" included, ignored.
// Within a read of payments the client goes into that read's pool.
std::optional<ClientRef> readEmbeddedClient(simdjson::ondemand::value value);

// The body and the client object carry every key. The client embedded in a payment takes the
// keys of inPayment when present and needs those of requiredInPayment; the payment's body names
// its client by the keys of paymentBody.
struct ClientForms {
    enum : jsonkeys::Forms {
        body = 1,
        answer = 2,
        inPayment = 4,
        requiredInPayment = 8,
        paymentBody = 16
    };
    static constexpr jsonkeys::Forms everywhere = body | answer | inPayment;
    static constexpr jsonkeys::Forms needed = everywhere | requiredInPayment;
};

// clang-format off
template <class R = Client>
struct ClientKeys : ClientForms {
    static constexpr auto table = jsonkeys::table(
        jsonkeys::key("idAbonado", &R::idAbonado, everywhere | paymentBody),
        jsonkeys::key("idCentroDeportivo", &R::idCentroDeportivo, everywhere),
        jsonkeys::key("nombre", &R::nombre, needed),
        jsonkeys::key("apellidos", &R::apellidos, needed),
        jsonkeys::key("direccion", &R::direccion, everywhere),
        jsonkeys::key("ciudad", &R::ciudad, everywhere),
        jsonkeys::key("provincia", &R::provincia, body | answer),
        jsonkeys::key("pais", &R::pais, everywhere),
        jsonkeys::key("codigoPostal", &R::codigoPostal, everywhere),
        jsonkeys::key("email", &R::email, everywhere),
        jsonkeys::key("numeroTelefono", &R::numeroTelefono, needed),
        jsonkeys::key<jsonkeys::OptionalDay>("fechaNacimiento", &R::fechaNacimiento, needed));
};
// clang-format on
