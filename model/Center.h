// SPDX-License-Identifier: Apache-2.0
#pragma once
// The manager's sports centre: written once at account creation, read back to learn its id.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <simdjson.h>

#include "model/JsonKeys.h"

class Center;
using CenterRef = std::shared_ptr<Center>;

class Center {
public:
    std::int64_t idCentro = 0;  // 0 until assigned, and 0 after a failed lookup
    std::int64_t idGestor = 0;
    std::string nombreCentro;
    std::string tipoCentro;
    std::string direccion;
    std::string ciudad;
    std::string provincia;
    std::string pais;
    std::string codigoPostal;
    bool privado = false;
    std::string numeroTelefono;
    std::string emailContacto;

    Center(std::int64_t idGestor, std::string nombreCentro, std::string tipoCentro,
           std::string direccion, std::string ciudad, std::string provincia, std::string pais,
           std::string codigoPostal, bool privado, std::string numeroTelefono,
           std::string emailContacto);

    // The centre a lookup starts from: manager 0, every text empty, not private, id 0.
    static CenterRef empty();

    // Creation body: eleven members, "idCentro" left out.
    std::string jsonRepresentation() const;
};

// Reads the centre object of a lookup answer: all twelve members present with their JSON
// types; other members are ignored. Anything else gives no centre.
std::optional<CenterRef> readCenter(simdjson::ondemand::value value);

// The creation body leaves the id out; the lookup answer carries every key.
struct CenterForms {
    enum : jsonkeys::Forms { body = 1, answer = 2 };
};

// clang-format off
template <class R = Center>
struct CenterKeys : CenterForms {
    static constexpr auto table = jsonkeys::table(
        jsonkeys::key("idCentro", &R::idCentro, answer),
        jsonkeys::key("idGestor", &R::idGestor, body | answer),
        jsonkeys::key("nombreCentro", &R::nombreCentro, body | answer),
        jsonkeys::key("tipoCentro", &R::tipoCentro, body | answer),
        jsonkeys::key("direccion", &R::direccion, body | answer),
        jsonkeys::key("ciudad", &R::ciudad, body | answer),
        jsonkeys::key("provincia", &R::provincia, body | answer),
        jsonkeys::key("pais", &R::pais, body | answer),
        jsonkeys::key("codigoPostal", &R::codigoPostal, body | answer),
        jsonkeys::key("privado", &R::privado, body | answer),
        jsonkeys::key("numeroTelefono", &R::numeroTelefono, body | answer),
        jsonkeys::key("emailContacto", &R::emailContacto, body | answer));
};
// clang-format on
