#include "model/Credentials.h"

#include "model/JsonWrite.h"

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

}  // namespace

CredentialsRef Credentials::make(std::int64_t idUsuario, std::string email, std::string password) {
    if (email.empty() || password.empty()) return nullptr;
    auto credentials = std::make_shared<Credentials>();
    credentials->idUsuario = idUsuario;
    credentials->email = std::move(email);
    credentials->password = std::move(password);
    return credentials;
}

std::string Credentials::jsonRepresentation() const {
    return prettyJson({{"email", email}, {"password", password}});
}

std::string Credentials::encodeArchive() const {
    const JsonBody archive = {{"email", email}, {"idUsuario", std::to_string(idUsuario)}};
    return archive.dump(-1, ' ', false, JsonBody::error_handler_t::replace);
}

CredentialsRef Credentials::decodeArchive(std::string_view bytes) {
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
    return credentials;
}
