// SPDX-License-Identifier: Apache-2.0
#include "server/http/ServerExchange.h"

#include "model/JsonWriter.h"

// Turns refusals and bare statuses into JSON error answers. refusalAnswer maps the refusal's kind
// to a status through statusOf, then passes it to errorAnswer with the message and the wait.
// errorAnswer builds the body and adds the headers that depend on status and wait, while
// refusalText supplies wording for callers that have only a status.
int statusOf(Refusal::Kind kind) {
    switch (kind) {
        case Refusal::Kind::invalid: return 400;
        case Refusal::Kind::unauthenticated: return 401;
        case Refusal::Kind::forbidden: return 403;
        case Refusal::Kind::notFound: return 404;
        case Refusal::Kind::conflict: return 409;
        case Refusal::Kind::tooManyAttempts: return 429;
        case Refusal::Kind::storageFailure: return 500;
        case Refusal::Kind::busy: return 503;
    }
    // Reached only by a value outside the listed kinds.
    return 500;
}

ServerAnswer errorAnswer(int status, std::string_view message, int retryAfterSeconds) {
    JsonWriter writer;
    writer.startObject();
    writer.key("error");
    writer.value(message);
    writer.endObject();
    ServerAnswer answer{status, std::move(writer).text(), {}};
    if (status == 401) {
        answer.headers.emplace_back("WWW-Authenticate", "Bearer");
    }
    if (retryAfterSeconds > 0) {
        answer.headers.emplace_back("Retry-After", std::to_string(retryAfterSeconds));
    }
    return answer;
}

ServerAnswer refusalAnswer(const Refusal& refusal) {
    return errorAnswer(statusOf(refusal.kind), refusal.message, refusal.retryAfterSeconds);
}

const char* refusalText(int status) {
    switch (status) {
        case 400: return "bad request";
        case 404: return "no such resource";
        case 405: return "method not allowed";
        case 413: return "the body exceeds 1 MiB";
        case 414: return "the path is too long";
        // For example, 503 gives "server failure" and 401 gives "refused".
        default: return status >= 500 ? "server failure" : "refused";
    }
}
