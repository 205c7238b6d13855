// SPDX-License-Identifier: Apache-2.0
#pragma once
// Sign-in, credential creation and logout on the backend ("/api/credenciales").

#include "model/Credentials.h"
#include "model/TypedId.h"

#include <optional>
#include <string>

class CredentialsService {
public:
    // POST /api/credenciales/login with the record's body and no idUsuario header. On 200 the
    // answer's "idUsuario", and its "token" when the backend keeps sessions, go into the record;
    // on any failure its id becomes 0. A 200 answer that is not JSON leaves the id as the caller
    // set it. An answer 429 (too many failed sign-ins for the address lately) also sets
    // `throttled`, when given. Returns the same record.
    static CredentialsRef login(const CredentialsRef& credentials, bool* throttled = nullptr);

    // POST /api/credenciales/crear with the record's body and the idUsuario header carrying the
    // record's id, so the backend knows whose credentials these are, and, when a setup token is
    // given (the one user creation answered), Authorization: Bearer <setup token>. On 200 the
    // record keeps its id and takes the answer's "token", if any (whatever else the body holds,
    // it is not complained about); on any failure its id becomes 0. An answer 401 (the setup
    // token missing, expired or used already) also sets `setupRefused`, and one 409 (the e-mail
    // address belongs to another account: the setup token was good) `emailTaken`, when given.
    // Returns the same record.
    static CredentialsRef createCredentials(const CredentialsRef& credentials,
                                            std::string setupToken = {},
                                            bool* setupRefused = nullptr,
                                            bool* emailTaken = nullptr);

    // POST /api/credenciales/logout with the body {}: ends a session on the backend, the stored
    // one unless another is given. True on 200.
    static bool logout(UserId idUser, std::optional<std::string> session = std::nullopt);
};
