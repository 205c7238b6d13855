// SPDX-License-Identifier: Apache-2.0
#pragma once
// Talks HTTP to a centro-server under test, the way the application does: JSON bodies,
// Content-Type on every request, the idUsuario header where the operation names a user and,
// after it, the session of that user as Authorization: Bearer. The client keeps the token of
// each user whose sign-in or credential creation it sent, and the setup token of each user it
// created, which that user's credential creation then shows.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include <httplib.h>
#include <nlohmann/json.hpp>

struct ApiAnswer {
    int status = -1;  // -1 when no answer came
    std::string text;
    httplib::Headers headers;
    // The body read as JSON; discarded when it is not JSON.
    nlohmann::json json() const { return nlohmann::json::parse(text, nullptr, false); }
    // The header's value; empty when it was not sent.
    std::string header(const std::string& name) const {
        const auto found = headers.find(name);
        return found == headers.end() ? std::string() : found->second;
    }
};

// The session token of each user, shared by the clients made with it.
struct SessionTokens {
    std::mutex mutex;
    std::map<std::int64_t, std::string> byUser;
};

class ApiClient {
public:
    explicit ApiClient(int port,
                       std::shared_ptr<SessionTokens> tokens = std::make_shared<SessionTokens>());
    // A client of its own connection that shares the sessions of `signedIn`.
    ApiClient(int port, const ApiClient& signedIn) : ApiClient(port, signedIn.tokens_) {}
    // HTTPS to 127.0.0.1:port, the server's certificate verified against the CA file.
    ApiClient(int port, const std::string& certificateAuthorityFile,
              std::shared_ptr<SessionTokens> tokens = std::make_shared<SessionTokens>());

    ApiAnswer get(const std::string& path, std::optional<std::int64_t> user);
    ApiAnswer post(const std::string& path, const std::string& body,
                   std::optional<std::int64_t> user);
    ApiAnswer put(const std::string& path, const std::string& body,
                  std::optional<std::int64_t> user);
    // DELETE without a body.
    ApiAnswer del(const std::string& path, std::optional<std::int64_t> user);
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

    // Content-Type, idUsuario and the user's session, as every operation on a centre sends them.
    httplib::Headers headersFor(std::int64_t user) const;

    // The user's session token, kept from its last sign-in or credential creation.
    std::optional<std::string> token(std::int64_t user) const;
    // Sends this token (or none, when empty) for the user from now on.
    void useToken(std::int64_t user, const std::string& token);

private:
    // Content-Type goes in here for bodiless requests; cpp-httplib adds it to the others.
    httplib::Headers headers(std::optional<std::int64_t> user, bool contentType) const;
    // Keeps the token of a 200 sign-in or credential creation.
    void keepToken(const std::string& path, const ApiAnswer& answer);

    httplib::Client http_;
    std::shared_ptr<SessionTokens> tokens_;
};
