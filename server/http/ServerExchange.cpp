// SPDX-License-Identifier: Apache-2.0
#include "server/http/ServerExchange.h"

#include "server/http/JsonWriter.h"

ServerAnswer refusalAnswer(const ApiError& error) {
    JsonWriter writer;
    writer.startObject();
    writer.key("error");
    writer.value(error.message);
    writer.endObject();
    ServerAnswer answer{error.status, writer.text(), {}};
    if (error.status == 401) {
        answer.headers.emplace_back("WWW-Authenticate", "Bearer");
    }
    if (error.retryAfterSeconds > 0) {
        answer.headers.emplace_back("Retry-After", std::to_string(error.retryAfterSeconds));
    }
    return answer;
}

const char* refusalText(int status) {
    switch (status) {
        case 400: return "bad request";
        case 404: return "no such resource";
        case 405: return "method not allowed";
        case 413: return "the body exceeds 1 MiB";
        case 414: return "the path is too long";
        default: return status >= 500 ? "server failure" : "refused";
    }
}
