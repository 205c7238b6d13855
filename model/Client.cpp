// SPDX-License-Identifier: Apache-2.0
#include "model/Client.h"

#include <utility>

#include "model/JsonKeys.h"

Client::Client(std::string_view nombre, std::string_view apellidos, std::string_view direccion,
               std::string_view ciudad, std::string_view provincia, std::string_view pais,
               std::string_view codigoPostal, std::string_view email,
               std::string_view numeroTelefono, Date fechaNacimiento)
    : nombre(nombre),
      apellidos(apellidos),
      direccion(direccion),
      ciudad(ciudad),
      provincia(provincia),
      pais(pais),
      codigoPostal(codigoPostal),
      email(email),
      numeroTelefono(numeroTelefono),
      fechaNacimiento(fechaNacimiento) {}

namespace {

using namespace jsonkeys;

// The body and the client object carry every key. The client embedded in a payment takes the
// keys of inPayment when present and needs those of requiredInPayment.
enum : Forms { body = 1, answer = 2, inPayment = 4, requiredInPayment = 8 };
constexpr Forms everywhere = body | answer | inPayment;
constexpr Forms needed = everywhere | requiredInPayment;

// clang-format off
constexpr auto clientKeys = table(
    key("idAbonado", &Client::idAbonado, everywhere),
    key("idCentroDeportivo", &Client::idCentroDeportivo, everywhere),
    key("nombre", &Client::nombre, needed),
    key("apellidos", &Client::apellidos, needed),
    key("direccion", &Client::direccion, everywhere),
    key("ciudad", &Client::ciudad, everywhere),
    key("provincia", &Client::provincia, body | answer),
    key("pais", &Client::pais, everywhere),
    key("codigoPostal", &Client::codigoPostal, everywhere),
    key("email", &Client::email, everywhere),
    key("numeroTelefono", &Client::numeroTelefono, needed),
    key<Day>("fechaNacimiento", &Client::fechaNacimiento, needed));
// clang-format on

// In the pool of the read under way (a client, a list of clients or of payments), or on its own
// when no read has opened one.
template <Forms form, Forms required>
std::optional<ClientRef> readClientForm(jsonread::Value& value) {
    ClientRef client = RecordPool<Client>::make();
    if (!read<clientKeys, form, required>(value, *client)) return std::nullopt;
    return client;
}

}  // namespace

std::string Client::jsonRepresentation() const { return write<clientKeys, body>(*this); }

std::optional<ClientRef> readClient(simdjson::ondemand::value value) {
    RecordPool<Client>::Scope pool(1, 256);
    return readClientForm<answer, answer>(value);
}

std::optional<std::vector<ClientRef>> readClients(simdjson::ondemand::value value) {
    RecordPool<Client>::Scope pool;
    return jsonread::readList<ClientRef>(value, readClientForm<answer, answer>);
}

std::optional<ClientRef> readEmbeddedClient(simdjson::ondemand::value value) {
    return readClientForm<inPayment, requiredInPayment>(value);
}
