#pragma once
// Talks HTTP to a centro-server under test, the way the application does: JSON bodies,
// Content-Type on every request and the idUsuario header where the operation names a user.

#include <cstdint>
#include <optional>
#include <string>

#include <httplib.h>
#include <nlohmann/json.hpp>

struct ApiAnswer {
    int status = -1;  // -1 when no answer came
    std::string text;
    // The body read as JSON; discarded when it is not JSON.
    nlohmann::json json() const { return nlohmann::json::parse(text, nullptr, false); }
};

class ApiClient {
public:
    explicit ApiClient(int port);
    // HTTPS to 127.0.0.1:port, the server's certificate verified against the CA file.
    ApiClient(int port, const std::string& certificateAuthorityFile);

    ApiAnswer get(const std::string& path, std::optional<std::int64_t> user);
    ApiAnswer post(const std::string& path, const std::string& body,
                   std::optional<std::int64_t> user);
    ApiAnswer put(const std::string& path, const std::string& body,
                  std::optional<std::int64_t> user);
    ApiAnswer post(const std::string& path, const nlohmann::json& body,
                   std::optional<std::int64_t> user) {
        return post(path, body.dump(2), user);
    }
    ApiAnswer put(const std::string& path, const nlohmann::json& body,
                  std::optional<std::int64_t> user) {
        return put(path, body.dump(2), user);
    }
    // Any method, any headers: for requests the application never sends.
    ApiAnswer send(const std::string& method, const std::string& path, const std::string& body,
                   const httplib::Headers& headers);

private:
    // Content-Type goes in here for bodiless requests; cpp-httplib adds it to the others.
    httplib::Headers headers(std::optional<std::int64_t> user, bool contentType) const;
    httplib::Client http_;
};
