#include "model/Client.h"

#include <array>
#include <string_view>
#include <utility>

#include "model/JsonRead.h"
#include "model/JsonWrite.h"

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

std::string Client::jsonRepresentation() const {
    return prettyJson({
        {"idAbonado", idAbonado},
        {"idCentroDeportivo", idCentroDeportivo},
        {"nombre", nombre},
        {"apellidos", apellidos},
        {"direccion", direccion},
        {"ciudad", ciudad},
        {"provincia", provincia},
        {"pais", pais},
        {"codigoPostal", codigoPostal},
        {"email", email},
        {"numeroTelefono", numeroTelefono},
        {"fechaNacimiento", formatDate(fechaNacimiento, DatePattern::day)},
    });
}

namespace {

using namespace jsonread;

// Every member of a client object. The client embedded in a payment reads only the first
// eleven ("provincia" is not part of that form) and needs only the first four.
constexpr Names<12> clientNames = {
    "nombre", "apellidos",    "numeroTelefono", "fechaNacimiento", "direccion",         "ciudad",
    "pais",   "codigoPostal", "email",          "idAbonado",       "idCentroDeportivo", "provincia",
};
constexpr Names<11> embeddedNames = {
    "nombre", "apellidos",    "numeroTelefono", "fechaNacimiento", "direccion",         "ciudad",
    "pais",   "codigoPostal", "email",          "idAbonado",       "idCentroDeportivo",
};
constexpr std::uint32_t embeddedRequired = firstMembers(4);

// Reads the named members of a client object; the members of `required` must all be there,
// the others keep their starting value (empty text, id 0) when absent. The texts are gathered
// first and the client is built once at the end.
template <std::size_t N>
std::optional<ClientRef> readClientMembers(Value& value, const Names<N>& names,
                                           std::uint32_t required) {
    std::array<std::string_view, 12> texts{};  // by name index; the date and ids stay unused
    Date fechaNacimiento{};
    std::int64_t idAbonado = 0;
    std::int64_t idCentroDeportivo = 0;
    const auto seen = readMembers(value, names, [&](int index, Value& member) {
        switch (index) {
            case 3: return readDate(member, DatePattern::day, fechaNacimiento);
            case 9: return readInteger(member, idAbonado);
            case 10: return readInteger(member, idCentroDeportivo);
            default: return readTextView(member, texts[static_cast<std::size_t>(index)]);
        }
    });
    if (!seen || (*seen & required) != required) return std::nullopt;
    auto client = std::make_shared<Client>(
        std::string(texts[0]), std::string(texts[1]), std::string(texts[4]), std::string(texts[5]),
        std::string(texts[11]), std::string(texts[6]), std::string(texts[7]), std::string(texts[8]),
        std::string(texts[2]), fechaNacimiento);
    client->idCentroDeportivo = idCentroDeportivo;
    client->idAbonado = idAbonado;
    return client;
}

}  // namespace

std::optional<ClientRef> readClient(simdjson::ondemand::value value) {
    return readClientMembers(value, clientNames, firstMembers(clientNames.size()));
}

std::optional<std::vector<ClientRef>> readClients(simdjson::ondemand::value value) {
    return readList<ClientRef>(value, [](Value& item) { return readClient(item); });
}

std::optional<ClientRef> readEmbeddedClient(simdjson::ondemand::value value) {
    return readClientMembers(value, embeddedNames, embeddedRequired);
}
