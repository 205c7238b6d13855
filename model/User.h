// SPDX-License-Identifier: Apache-2.0
#pragma once
// The manager's personal data, sent to the backend once, when the account is created, with the
// e-mail address the account is to sign in with, so that the backend refuses an address another
// account has before it makes anything.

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
    std::string email;  // the account's sign-in address; empty: not sent

    User(std::string nombre, std::string apellidos, Date fechaNacimiento, std::string pais);

    // Creation body: seven members and "email" when there is one, "idUsuario" left out,
    // "codigoPostal" as a JSON number.
    std::string jsonRepresentation() const;
};

using UserRef = std::shared_ptr<User>;

// The creation body; the user is never read back, and its id is never sent. Every body carries
// the keys of `always`; "email" only a body that has one (a peer that knows nothing of it sends
// none).
struct UserForms {
    enum : jsonkeys::Forms { body = 1, always = 2 };
    static constexpr jsonkeys::Forms sent = body | always;
};

// clang-format off
template <class R = User>
struct UserKeys : UserForms {
    static constexpr auto table = jsonkeys::table(
        jsonkeys::key("nombre", &R::nombre, sent),
        jsonkeys::key("apellidos", &R::apellidos, sent),
        jsonkeys::key<jsonkeys::Day>("fechaNacimiento", &R::fechaNacimiento, sent),
        jsonkeys::key("codigoPostal", &R::codigoPostal, sent),
        jsonkeys::key("ciudad", &R::ciudad, sent),
        jsonkeys::key("provincia", &R::provincia, sent),
        jsonkeys::key("pais", &R::pais, sent),
        jsonkeys::key<jsonkeys::TextIfAny>("email", &R::email, body));
};
// clang-format on
