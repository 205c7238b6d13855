#include "model/Client.h"

#include <utility>

#include "model/JsonRead.h"
#include "model/JsonWrite.h"

Client::Client(std::string nombre, std::string apellidos, std::string direccion,
               std::string ciudad, std::string provincia, std::string pais,
               std::string codigoPostal, std::string email, std::string numeroTelefono,
               Date fechaNacimiento)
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
    "nombre", "apellidos", "numeroTelefono", "fechaNacimiento", "direccion", "ciudad",
    "pais", "codigoPostal", "email", "idAbonado", "idCentroDeportivo", "provincia",
};
constexpr Names<11> embeddedNames = [] {
    Names<11> names{};
    for (std::size_t i = 0; i < names.size(); ++i) names[i] = clientNames[i];
    return names;
}();
constexpr std::uint32_t embeddedRequired = firstMembers(4);

// Reads the named members of a client object into a blank client; the members of `required`
// must all be there, the others keep their starting value when absent.
template <std::size_t N>
std::optional<ClientRef> readClientMembers(Value& value, const Names<N>& names,
                                           std::uint32_t required) {
    ClientRef client = std::make_shared<Client>("", "", "", "", "", "", "", "", "", Date{});
    Client& c = *client;
    const auto seen = readMembers(value, names, [&c](int index, Value& member) {
        switch (index) {
            case 0: return readText(member, c.nombre);
            case 1: return readText(member, c.apellidos);
            case 2: return readText(member, c.numeroTelefono);
            case 3: return readDate(member, DatePattern::day, c.fechaNacimiento);
            case 4: return readText(member, c.direccion);
            case 5: return readText(member, c.ciudad);
            case 6: return readText(member, c.pais);
            case 7: return readText(member, c.codigoPostal);
            case 8: return readText(member, c.email);
            case 9: return readInteger(member, c.idAbonado);
            case 10: return readInteger(member, c.idCentroDeportivo);
            default: return readText(member, c.provincia);
        }
    });
    if (!seen || (*seen & required) != required) return std::nullopt;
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
