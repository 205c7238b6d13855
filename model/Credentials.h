// SPDX-License-Identifier: Apache-2.0
#pragma once
// The sign-in record: the user's id on the backend, the e-mail address used as login name, the
// password as typed and the session the backend issued for it. Also the record kept as the
// stored session (see StoredSession).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "model/JsonKeys.h"

class Credentials;
using CredentialsRef = std::shared_ptr<Credentials>;

class Credentials {
public:
    std::int64_t idUsuario = 0;  // 0: no user (not signed in, or the backend refused)
    std::string email;
    std::string password;
    std::string token;  // the backend's session for this sign-in; empty when it issued none

    // No record when the e-mail address or the password is empty; the texts are kept unchanged.
    static CredentialsRef make(std::int64_t idUsuario, std::string email, std::string password);

    // The body sent to the backend: exactly "email" and "password", both strings; never the id
    // nor the token.
    std::string jsonRepresentation() const;

    // The keyed archive of the stored session: a JSON object with the text values "email" and
    // "idUsuario" (the decimal text of the id). The password and the token are never part of it.
    std::string encodeArchive() const;
    // Reads an archive written by encodeArchive, or an older one that also holds "password"
    // (taken as the password; otherwise the password is empty). No record for anything else:
    // not a JSON object, "email" or "idUsuario" missing or not text, "idUsuario" not decimal.
    // `heldPassword`, when given, tells whether the archive held "password".
    static CredentialsRef decodeArchive(std::string_view bytes, bool* heldPassword = nullptr);
};

// The body of a sign-in or a credential creation: never the id. The stored session's archive:
// the e-mail address and the id as a decimal text, never the password.
struct CredentialsForms {
    enum : jsonkeys::Forms { body = 1, sessionArchive = 2 };
};

template <class R = Credentials>
struct CredentialsKeys : CredentialsForms {
    static constexpr auto table = jsonkeys::table(
        jsonkeys::key<jsonkeys::DecimalText>("idUsuario", &R::idUsuario, sessionArchive),
        jsonkeys::key("email", &R::email, body | sessionArchive),
        jsonkeys::key("password", &R::password, body));
};
