// SPDX-License-Identifier: Apache-2.0
#include "model/Credentials.h"

#include <optional>
#include <utility>

namespace {

using Keys = CredentialsKeys<>;

// The archive is read the body's way: the id as a decimal text. An older archive also holds
// the password.
constexpr jsonkeys::Forms archived = Keys::sessionArchive | Keys::body;

}  // namespace

// Builds sign-in records and carries them to JSON and back through one key table, where the form
// chosen decides which keys travel. The request body takes the address and password, the archive
// the address and id, so the token is in neither. Archives are read the body's way because they
// keep the id as text.
CredentialsRef Credentials::make(std::int64_t idUsuario, std::string email, std::string password) {
    if (email.empty() || password.empty()) return nullptr;
    auto credentials = std::make_shared<Credentials>();
    credentials->idUsuario = idUsuario;
    credentials->email = std::move(email);
    credentials->password = std::move(password);
    return credentials;
}

std::string Credentials::jsonRepresentation() const {
    return jsonkeys::write<Keys::table, Keys::body>(*this);
}

std::string Credentials::encodeArchive() const {
    return jsonkeys::write<Keys::table, Keys::sessionArchive>(*this, JsonWriter::Layout::compact);
}

CredentialsRef Credentials::decodeArchive(std::string_view bytes, bool* heldPassword) {
    auto credentials = std::make_shared<Credentials>();
    std::uint32_t met = 0;
    // Reading looks for all three keys but requires only the archive's two, so a missing password
    // leaves that member empty. Any fault text drops the record, which may be half filled.
    if (!jsonkeys::readBody<Keys::table, archived, Keys::sessionArchive>(bytes, *credentials, &met)
             .empty())
        return nullptr;
    if (heldPassword) {
        // Bits follow table order: idUsuario 1, email 2, password 4. The body keys give 6 and the
        // archive keys 3, so 6 & ~3 leaves 4.
        constexpr std::uint32_t password =
            jsonkeys::keysAlsoIn<Keys::table, archived>(Keys::body) &
            ~jsonkeys::keysAlsoIn<Keys::table, archived>(Keys::sessionArchive);
        *heldPassword = (met & password) != 0;
    }
    return credentials;
}
