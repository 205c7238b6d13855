#include "tests/server/support/ApiClient.h"

namespace {

ApiAnswer answerOf(const httplib::Result& result) {
    if (!result) {
        return {};
    }
    return {result->status, result->body};
}

}  // namespace

ApiClient::ApiClient(int port) : http_("127.0.0.1", port) {
    http_.set_keep_alive(true);
    http_.set_tcp_nodelay(true);
    http_.set_read_timeout(30, 0);
}

ApiClient::ApiClient(int port, const std::string& certificateAuthorityFile)
    : http_("https://127.0.0.1:" + std::to_string(port)) {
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
    if (user) {
        headers.emplace("idUsuario", std::to_string(*user));
    }
    return headers;
}

ApiAnswer ApiClient::get(const std::string& path, std::optional<std::int64_t> user) {
    return answerOf(http_.Get(path, headers(user, true)));
}

ApiAnswer ApiClient::post(const std::string& path, const std::string& body,
                          std::optional<std::int64_t> user) {
    return answerOf(http_.Post(path, headers(user, false), body, "application/json"));
}

ApiAnswer ApiClient::put(const std::string& path, const std::string& body,
                         std::optional<std::int64_t> user) {
    return answerOf(http_.Put(path, headers(user, false), body, "application/json"));
}

ApiAnswer ApiClient::send(const std::string& method, const std::string& path,
                          const std::string& body, const httplib::Headers& headers) {
    httplib::Request request;
    request.method = method;
    request.path = path;
    request.headers = headers;
    request.body = body;
    return answerOf(http_.send(request));
}
