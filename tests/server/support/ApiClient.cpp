// SPDX-License-Identifier: Apache-2.0
#include "tests/server/support/ApiClient.h"

namespace {

// Without a response the default answer is returned, with status -1 and no text, so a test can
// check for a lost connection like any other result.
ApiAnswer answerOf(const httplib::Result& result) {
    if (!result) {
        return {};
    }
    return {result->status, result->body, result->headers};
}

}  // namespace

ApiClient::ApiClient(int port, std::shared_ptr<SessionTokens> tokens)
    : http_("127.0.0.1", port), tokens_(std::move(tokens)) {
    http_.set_keep_alive(true);
    http_.set_tcp_nodelay(true);
    http_.set_read_timeout(30, 0);
}

// The https scheme in the address is what makes cpp-httplib use TLS. The authority file and the
// verification are set before the first request, which is when the connection is opened.
ApiClient::ApiClient(int port, const std::string& certificateAuthorityFile,
                     std::shared_ptr<SessionTokens> tokens)
    : http_("https://127.0.0.1:" + std::to_string(port)), tokens_(std::move(tokens)) {
    http_.set_ca_cert_path(certificateAuthorityFile.c_str());
    http_.enable_server_certificate_verification(true);
    http_.set_keep_alive(true);
    http_.set_tcp_nodelay(true);
    http_.set_read_timeout(30, 0);
}

httplib::Headers ApiClient::headers(std::optional<std::int64_t> user, bool contentType) const {
    httplib::Headers headers;
    if (contentType) {
        headers.emplace("Content-Type", "application/json");
    }
    // A user without a kept token is still named, only without a session. User 7 with token "abc"
    // sends "idUsuario: 7" and "Authorization: Bearer abc".
    if (user) {
        headers.emplace("idUsuario", std::to_string(*user));
        // this-> is required: the variable being declared is also called token and hides the
        // method within its own initializer.
        if (const std::optional<std::string> token = this->token(*user)) {
            headers.emplace("Authorization", "Bearer " + *token);
        }
    }
    return headers;
}

httplib::Headers ApiClient::headersFor(std::int64_t user) const { return headers(user, true); }

// Returns a copy made under the lock, since another client sharing the sessions may replace the
// token at any moment.
std::optional<std::string> ApiClient::token(std::int64_t user) const {
    const std::lock_guard lock(tokens_->mutex);
    const auto found = tokens_->byUser.find(user);
    return found == tokens_->byUser.end() ? std::nullopt
                                          : std::optional<std::string>(found->second);
}

void ApiClient::useToken(std::int64_t user, const std::string& token) {
    const std::lock_guard lock(tokens_->mutex);
    if (token.empty()) {
        tokens_->byUser.erase(user);
    } else {
        tokens_->byUser[user] = token;
    }
}

// The token is filed under the idUsuario in the answer, not under the user who sent the request,
// because a creation answers with the id of the new user.
void ApiClient::keepToken(const std::string& path, const ApiAnswer& answer) {
    // A user creation answers the setup token its credential creation shows.
    if (answer.status != 200 ||
        (path != "/api/credenciales/login" && path != "/api/credenciales/crear" &&
         path != "/api/usuarios/crear")) {
        return;
    }
    const nlohmann::json json = answer.json();
    // The order matters: a body that is not JSON fails is_object, contains comes before the const
    // lookup, which is undefined for a missing key, and the type checks come before get, which
    // would throw.
    if (json.is_object() && json.contains("idUsuario") && json.contains("token") &&
        json["idUsuario"].is_number_integer() && json["token"].is_string()) {
        useToken(json["idUsuario"].get<std::int64_t>(), json["token"].get<std::string>());
    }
}

ApiAnswer ApiClient::get(const std::string& path, std::optional<std::int64_t> user) {
    return answerOf(http_.Get(path, headers(user, true)));
}

ApiAnswer ApiClient::post(const std::string& path, const std::string& body,
                          std::optional<std::int64_t> user) {
    ApiAnswer answer = answerOf(http_.Post(path, headers(user, false), body, "application/json"));
    // Kept before returning, so the next request for that user already carries the new session.
    keepToken(path, answer);
    return answer;
}

ApiAnswer ApiClient::put(const std::string& path, const std::string& body,
                         std::optional<std::int64_t> user) {
    return answerOf(http_.Put(path, headers(user, false), body, "application/json"));
}

ApiAnswer ApiClient::del(const std::string& path, std::optional<std::int64_t> user) {
    return answerOf(http_.Delete(path, headers(user, true)));
}

// Sends the given headers without adding idUsuario or a session, and keeps no token from the
// answer, even on a sign-in path.
ApiAnswer ApiClient::send(const std::string& method, const std::string& path,
                          const std::string& body, const httplib::Headers& headers) {
    httplib::Request request;
    request.method = method;
    request.path = path;
    request.headers = headers;
    request.body = body;
    return answerOf(http_.send(request));
}
