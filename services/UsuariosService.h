// SPDX-License-Identifier: Apache-2.0
#pragma once
// The manager's user record on the backend ("/api/usuarios").

#include "model/User.h"

#include <string>

class UsuariosService {
public:
    // POST /api/usuarios/crear with the user body and no idUsuario header (the user does not exist
    // yet). On 200 the answer's "idUsuario" goes into the record; a 200 answer that is not JSON
    // leaves the id as it was; any other outcome sets it to 0. Returns the same record.
    // `setupToken`, when given, takes the answer's "token": the one-time token with which the
    // user's credentials are created (empty when the backend gave none). An answer 409 (the
    // user's e-mail address belongs to another account; no user was made) also sets
    // `emailTaken`, when given.
    static UserRef createUser(const UserRef& user, std::string* setupToken = nullptr,
                              bool* emailTaken = nullptr);
};
