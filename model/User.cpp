// SPDX-License-Identifier: Apache-2.0
#include "model/User.h"

#include <utility>

#include "model/JsonKeys.h"

// Fills a user from the four values given, leaving the other members at their defaults, and writes
// the creation body from the key table.
User::User(std::string nombre, std::string apellidos, Date fechaNacimiento, std::string pais)
    : nombre(std::move(nombre)),
      apellidos(std::move(apellidos)),
      fechaNacimiento(fechaNacimiento),
      pais(std::move(pais)) {}

std::string User::jsonRepresentation() const {
    return jsonkeys::write<UserKeys<>::table, UserForms::body>(*this);
}
