#include "model/Client.h"

#include <utility>

#include "model/JsonKeys.h"

Client::Client(std::string nombre, std::string apellidos, std::string direccion, std::string ciudad,
               std::string provincia, std::string pais, std::string codigoPostal, std::string email,
               std::string numeroTelefono, Date fechaNacimiento)
    : nombre(std::move(nombre)),
      apellidos(std::move(apellidos)),
      direccion(std::move(direccion)),
      ciudad(std::move(ciudad)),
      provincia(std::move(provincia)),
      pais(std::move(pais)),
      codigoPostal(std::move(codigoPostal)),
      email(std::move(email)),
      numeroTelefono(std::move(numeroTelefono)),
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

template <Forms form, Forms required>
std::optional<ClientRef> readClientForm(jsonread::Value& value) {
    auto client = std::make_shared<Client>();
    if (!read<clientKeys, form, required>(value, *client)) return std::nullopt;
    return client;
}

}  // namespace

std::string Client::jsonRepresentation() const { return write<clientKeys, body>(*this); }

std::optional<ClientRef> readClient(simdjson::ondemand::value value) {
    return readClientForm<answer, answer>(value);
}

std::optional<std::vector<ClientRef>> readClients(simdjson::ondemand::value value) {
    return jsonread::readList<ClientRef>(value,
                                         [](jsonread::Value& item) { return readClient(item); });
}

std::optional<ClientRef> readEmbeddedClient(simdjson::ondemand::value value) {
    return readClientForm<inPayment, requiredInPayment>(value);
}
