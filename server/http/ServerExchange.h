// SPDX-License-Identifier: Apache-2.0
#pragma once
// A request and its answer as the routes see them, whatever HTTP library reads and writes them.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "server/domain/Outcome.h"
#include "server/http/AnswerBody.h"

struct ServerRequest {
    std::string_view method;  // "GET", "POST", "PUT", "DELETE", ...; HEAD comes as "GET"
    std::string_view path;    // percent-decoded, without the query
    // The headers the routes read, when sent.
    std::optional<std::string_view> idUsuario;
    std::optional<std::string_view> authorization;
    std::optional<std::string_view> idempotencyKey;
    std::optional<std::string_view> ifNoneMatch;
    std::optional<std::string_view> acceptEncoding;
    std::string_view body;
    // The caller's address: the connection's peer, or the client a trusted proxy names.
    std::string_view peer;
    // The session check already passed, before the body was read (Expect: 100-continue).
    bool admitted = false;
};

struct ServerAnswer {
    int status = 200;
    AnswerBody body;                                           // JSON, sent as application/json
    std::vector<std::pair<std::string, std::string>> headers;  // besides Content-Type
};

// The HTTP status that answers a refusal of that kind.
int statusOf(Refusal::Kind kind);

// The status with {"error": message}, WWW-Authenticate: Bearer for 401, and Retry-After when
// retryAfterSeconds is not 0.
ServerAnswer errorAnswer(int status, std::string_view message, int retryAfterSeconds = 0);

// The answer to a refusal: the status of its kind, with its message and its wait.
ServerAnswer refusalAnswer(const Refusal& refusal);

// The short text of a refusal given without an operation's own message ("no such resource").
const char* refusalText(int status);
