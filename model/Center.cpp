#include "model/Center.h"

#include <utility>

#include "model/JsonRead.h"
#include "model/JsonWrite.h"

Center::Center(std::int64_t idGestor, std::string nombreCentro, std::string tipoCentro,
               std::string direccion, std::string ciudad, std::string provincia, std::string pais,
               std::string codigoPostal, bool privado, std::string numeroTelefono,
               std::string emailContacto)
    : idGestor(idGestor),
      nombreCentro(std::move(nombreCentro)),
      tipoCentro(std::move(tipoCentro)),
      direccion(std::move(direccion)),
      ciudad(std::move(ciudad)),
      provincia(std::move(provincia)),
      pais(std::move(pais)),
      codigoPostal(std::move(codigoPostal)),
      privado(privado),
      numeroTelefono(std::move(numeroTelefono)),
      emailContacto(std::move(emailContacto)) {}

CenterRef Center::empty() {
    return std::make_shared<Center>(0, "", "", "", "", "", "", "", false, "", "");
}

std::string Center::jsonRepresentation() const {
    return prettyJson({
        {"idGestor", idGestor},
        {"nombreCentro", nombreCentro},
        {"tipoCentro", tipoCentro},
        {"direccion", direccion},
        {"ciudad", ciudad},
        {"provincia", provincia},
        {"pais", pais},
        {"codigoPostal", codigoPostal},
        {"privado", privado},
        {"numeroTelefono", numeroTelefono},
        {"emailContacto", emailContacto},
    });
}

std::optional<CenterRef> readCenter(simdjson::ondemand::value value) {
    using namespace jsonread;
    static constexpr Names<12> names = {
        "idGestor", "nombreCentro", "tipoCentro", "direccion",      "ciudad",        "provincia",
        "pais",     "codigoPostal", "privado",    "numeroTelefono", "emailContacto", "idCentro",
    };
    CenterRef center = Center::empty();
    Center& c = *center;
    const auto seen = readMembers(value, names, [&c](int index, Value& member) {
        switch (index) {
            case 0: return readInteger(member, c.idGestor);
            case 1: return readText(member, c.nombreCentro);
            case 2: return readText(member, c.tipoCentro);
            case 3: return readText(member, c.direccion);
            case 4: return readText(member, c.ciudad);
            case 5: return readText(member, c.provincia);
            case 6: return readText(member, c.pais);
            case 7: return readText(member, c.codigoPostal);
            case 8: return readFlag(member, c.privado);
            case 9: return readText(member, c.numeroTelefono);
            case 10: return readText(member, c.emailContacto);
            default: return readInteger(member, c.idCentro);
        }
    });
    if (!seen || *seen != firstMembers(names.size())) return std::nullopt;
    return center;
}
