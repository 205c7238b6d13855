// SPDX-License-Identifier: Apache-2.0
#include "model/Center.h"

#include <utility>

#include "model/JsonKeys.h"

// Builds a centre, writes its creation body and reads one from a lookup answer. Both directions go
// through the one table in CenterKeys, and the form named picks the keys: body passes over
// idCentro, answer includes it. The constructor takes no idCentro, so a new centre keeps 0 there
// until a read or a caller sets it.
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
    return jsonkeys::write<CenterKeys<>::table, CenterForms::body>(*this);
}

std::optional<CenterRef> readCenter(simdjson::ondemand::value value) {
    CenterRef center = Center::empty();
    // Whatever a failed read has already put into the centre is dropped with it, as nobody else
    // holds it.
    if (!jsonkeys::read<CenterKeys<>::table, CenterForms::answer>(value, *center))
        return std::nullopt;
    return center;
}
