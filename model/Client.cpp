// SPDX-License-Identifier: Apache-2.0
#include "model/Client.h"

#include <utility>

#include "model/JsonKeys.h"

// Builds clients, writes their body and reads them alone, in lists or inside a payment. The three
// readers share readClientForm and differ in the forms they pass and in whether they open a pool
// first. The texts come in as views and are stored in the members.
Client::Client(std::string_view nombre, std::string_view apellidos, std::string_view direccion,
               std::string_view ciudad, std::string_view provincia, std::string_view pais,
               std::string_view codigoPostal, std::string_view email,
               std::string_view numeroTelefono, std::optional<Date> fechaNacimiento)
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
using F = ClientForms;

// In the pool of the read under way (a client, a list of clients or of payments), or on its own
// when no read has opened one.
template <Forms form, Forms required>
std::optional<ClientRef> readClientForm(jsonread::Value& value) {
    ClientRef client = RecordPool<Client>::make();
    // The first form names the keys taken, the second those that must be present. A missing
    // "ciudad" fails a client object but not an embedded client.
    if (!read<ClientKeys<>::table, form, required>(value, *client)) return std::nullopt;
    return client;
}

}  // namespace

std::string Client::jsonRepresentation() const {
    return write<ClientKeys<>::table, F::body>(*this);
}

std::optional<ClientRef> readClient(simdjson::ondemand::value value) {
    // Opened before readClientForm runs, since make() looks for the pool of the read under way.
    RecordPool<Client>::Scope pool(1, 256);
    return readClientForm<F::answer, F::answer>(value);
}

std::optional<std::vector<ClientRef>> readClients(simdjson::ondemand::value value) {
    RecordPool<Client>::Scope pool;
    return jsonread::readList<ClientRef>(value, readClientForm<F::answer, F::answer>);
}

std::optional<ClientRef> readEmbeddedClient(simdjson::ondemand::value value) {
    // Opens no pool of its own, so that the client joins the one opened for the payments.
    return readClientForm<F::inPayment, F::requiredInPayment>(value);
}
