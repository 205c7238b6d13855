// SPDX-License-Identifier: Apache-2.0
#pragma once
// The manager's sports centre: written once at account creation, read back to learn its id.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <simdjson.h>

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
