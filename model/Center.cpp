// SPDX-License-Identifier: Apache-2.0
#include "model/Center.h"

#include <utility>

#include "model/JsonKeys.h"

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

namespace {

using namespace jsonkeys;

// The creation body leaves the id out; the lookup answer carries every key.
enum : Forms { body = 1, answer = 2 };

constexpr auto centerKeys = table(
    key("idCentro", &Center::idCentro, answer), key("idGestor", &Center::idGestor, body | answer),
    key("nombreCentro", &Center::nombreCentro, body | answer),
    key("tipoCentro", &Center::tipoCentro, body | answer),
    key("direccion", &Center::direccion, body | answer),
    key("ciudad", &Center::ciudad, body | answer),
    key("provincia", &Center::provincia, body | answer), key("pais", &Center::pais, body | answer),
    key("codigoPostal", &Center::codigoPostal, body | answer),
    key("privado", &Center::privado, body | answer),
    key("numeroTelefono", &Center::numeroTelefono, body | answer),
    key("emailContacto", &Center::emailContacto, body | answer));

}  // namespace

std::string Center::jsonRepresentation() const { return write<centerKeys, body>(*this); }

std::optional<CenterRef> readCenter(simdjson::ondemand::value value) {
    CenterRef center = Center::empty();
    if (!read<centerKeys, answer>(value, *center)) return std::nullopt;
    return center;
}
