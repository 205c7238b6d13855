// SPDX-License-Identifier: Apache-2.0
#include "model/User.h"

#include <utility>

#include "model/JsonKeys.h"

User::User(std::string nombre, std::string apellidos, Date fechaNacimiento, std::string pais)
    : nombre(std::move(nombre)),
      apellidos(std::move(apellidos)),
      fechaNacimiento(fechaNacimiento),
      pais(std::move(pais)) {}

namespace {

using namespace jsonkeys;

// The creation body; the user is never read back, and its id is never sent.
enum : Forms { body = 1 };

// clang-format off
constexpr auto userKeys = table(
    key("nombre", &User::nombre, body),
    key("apellidos", &User::apellidos, body),
    key<Day>("fechaNacimiento", &User::fechaNacimiento, body),
    key("codigoPostal", &User::codigoPostal, body),
    key("ciudad", &User::ciudad, body),
    key("provincia", &User::provincia, body),
    key("pais", &User::pais, body));
// clang-format on

}  // namespace

std::string User::jsonRepresentation() const { return write<userKeys, body>(*this); }
