#pragma once
// The sign-in record: the user's id on the backend, the e-mail address used as login name and
// the password as typed. Also the record kept as the stored session (see StoredSession).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class Credentials;
using CredentialsRef = std::shared_ptr<Credentials>;

class Credentials {
public:
    std::int64_t idUsuario = 0;  // 0: no user (not signed in, or the backend refused)
    std::string email;
    std::string password;

    // No record when the e-mail address or the password is empty; the texts are kept unchanged.
    static CredentialsRef make(std::int64_t idUsuario, std::string email, std::string password);

    // The body sent to the backend: exactly "email" and "password", both strings; never the id.
    std::string jsonRepresentation() const;

    // The keyed archive of the stored session: a JSON object with the text values "email" and
    // "idUsuario" (the decimal text of the id). The password is never part of it.
    std::string encodeArchive() const;
    // Reads an archive written by encodeArchive, or an older one that also holds "password"
    // (taken as the password; otherwise the password is empty). No record for anything else:
    // not a JSON object, "email" or "idUsuario" missing or not text, "idUsuario" not decimal.
    static CredentialsRef decodeArchive(std::string_view bytes);
};
