// SPDX-License-Identifier: Apache-2.0
#include "model/Credentials.h"

#include "model/JsonKeys.h"

#include <charconv>
#include <optional>
#include <utility>

namespace {

std::optional<std::int64_t> decimal(const std::string& text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

using namespace jsonkeys;

// The body of a sign-in or a credential creation: never the id. The stored session's archive:
// the e-mail address and the id as a decimal text, never the password.
enum : Forms { body = 1, sessionArchive = 2 };

constexpr auto credentialsKeys =
    table(key<DecimalText>("idUsuario", &Credentials::idUsuario, sessionArchive),
          key("email", &Credentials::email, body | sessionArchive),
          key("password", &Credentials::password, body));

}  // namespace

CredentialsRef Credentials::make(std::int64_t idUsuario, std::string email, std::string password) {
    if (email.empty() || password.empty()) return nullptr;
    auto credentials = std::make_shared<Credentials>();
    credentials->idUsuario = idUsuario;
    credentials->email = std::move(email);
    credentials->password = std::move(password);
    return credentials;
}

std::string Credentials::jsonRepresentation() const { return write<credentialsKeys, body>(*this); }

std::string Credentials::encodeArchive() const {
    return object<credentialsKeys, sessionArchive>(*this).dump(-1, ' ', false,
                                                               JsonBody::error_handler_t::replace);
}

CredentialsRef Credentials::decodeArchive(std::string_view bytes, bool* heldPassword) {
    const auto archive = nlohmann::json::parse(bytes, nullptr, false);
    if (archive.is_discarded() || !archive.is_object()) return nullptr;
    const auto email = archive.find("email");
    const auto id = archive.find("idUsuario");
    const auto password = archive.find("password");
    if (email == archive.end() || !email->is_string() || id == archive.end() || !id->is_string())
        return nullptr;
    if (password != archive.end() && !password->is_string()) return nullptr;
    const std::optional<std::int64_t> idUsuario = decimal(id->get_ref<const std::string&>());
    if (!idUsuario) return nullptr;
    auto credentials = std::make_shared<Credentials>();
    credentials->idUsuario = *idUsuario;
    credentials->email = email->get_ref<const std::string&>();
    if (password != archive.end()) credentials->password = password->get_ref<const std::string&>();
    if (heldPassword) *heldPassword = password != archive.end();
    return credentials;
}
