#include "server/http/ServerExchange.h"

ServerAnswer jsonAnswer(int status, const nlohmann::json& body) {
    return {status, body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), {}};
}

ServerAnswer refusalAnswer(const ApiError& error) {
    return jsonAnswer(error.status, {{"error", error.message}});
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
