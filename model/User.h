// SPDX-License-Identifier: Apache-2.0
#pragma once
// The manager's personal data, sent to the backend once, when the account is created.

#include <cstdint>
#include <memory>
#include <string>

#include "model/JsonKeys.h"
#include "platform/DateText.h"

class User {
public:
    std::int64_t idUsuario = 0;  // 0 until the backend has assigned one
    std::string nombre;
    std::string apellidos;
    Date fechaNacimiento;           // only its calendar date is exchanged
    std::int64_t codigoPostal = 0;  // a number here, unlike the centre's and clients' texts
    std::string ciudad;
    std::string provincia;
    std::string pais;

    User(std::string nombre, std::string apellidos, Date fechaNacimiento, std::string pais);

    // Creation body: seven members, "idUsuario" left out, "codigoPostal" as a JSON number.
    std::string jsonRepresentation() const;
};

using UserRef = std::shared_ptr<User>;

// The creation body; the user is never read back, and its id is never sent.
struct UserForms {
    enum : jsonkeys::Forms { body = 1 };
};

// clang-format off
template <class R = User>
struct UserKeys : UserForms {
    static constexpr auto table = jsonkeys::table(
        jsonkeys::key("nombre", &R::nombre, body),
        jsonkeys::key("apellidos", &R::apellidos, body),
        jsonkeys::key<jsonkeys::Day>("fechaNacimiento", &R::fechaNacimiento, body),
        jsonkeys::key("codigoPostal", &R::codigoPostal, body),
        jsonkeys::key("ciudad", &R::ciudad, body),
        jsonkeys::key("provincia", &R::provincia, body),
        jsonkeys::key("pais", &R::pais, body));
};
// clang-format on
