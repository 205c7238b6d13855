// SPDX-License-Identifier: Apache-2.0
// The method, the idUsuario header and the target of a request, as centro-server's front end,
// router and route adaptor read them. The first byte picks the method; the rest is the header's
// value, a line feed, then the request target as the request line carries it.
//
// No path may match two operations of one method, every id read from the path or the header
// must be the very number its text writes, and a path that matches no operation reaches a handler
// only when it has an operation's shape, whose ids the handler then refuses.
#include "model/DecimalId.h"
#include "model/Operations.h"
#include "server/http/RouteAdaptor.h"
#include "server/http/Router.h"
#include "server/http/TargetPath.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// The shortest decimal text of the integer a text of digits (and perhaps a minus) names.
std::string canonical(std::string_view text) {
    const bool negative = text.starts_with('-');
    if (negative) text.remove_prefix(1);
    while (text.size() > 1 && text.front() == '0') text.remove_prefix(1);
    if (text == "0") return "0";
    return (negative ? "-" : "") + std::string(text);
}

void checkId(std::string_view text) {
    if (const std::optional<std::int64_t> id = parseDecimalId(text)) {
        if (std::to_string(*id) != canonical(text)) std::abort();
    }
}

// Whether the last request that reached a handler had its ids refused.
bool idsRefused = false;

const Router& router() {
    static const Router routes = [] {
        Router made;
        for (const Operation* operation : api::all) {
            made.add(*operation, [operation](const ServerRequest& request,
                                             std::span<const std::string_view> pieces) {
                if (pieces.size() != operation->pieceCount()) std::abort();
                for (std::string_view piece : pieces) checkId(piece);
                if (request.idUsuario) checkId(*request.idUsuario);
                route_adaptor_detail::headerUser(request);
                std::array<std::int64_t, 8> ids{};
                idsRefused =
                    route_adaptor_detail::readIds(pieces, std::span(ids).first(pieces.size()))
                        .has_value();
                return ServerAnswer{};
            });
        }
        return made;
    }();
    return routes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t newline = text.find('\n');
    ServerRequest request;
    request.method = methodName(static_cast<HttpMethod>(data[0] % 4));  // get, post, put, del
    if (newline != std::string_view::npos) request.idUsuario = text.substr(0, newline);
    const std::string path =
        targetPath(newline == std::string_view::npos ? text : text.substr(newline + 1));
    request.path = path;

    int matches = 0;
    bool shaped = false;
    for (const Operation* operation : api::all) {
        if (methodName(operation->method) != request.method) continue;
        matches += operation->match(request.path).has_value();
        shaped = shaped || operation->match(request.path, Operation::Pieces::anyText);
    }
    if (matches > 1) std::abort();
    idsRefused = false;
    const ServerAnswer answer = router().dispatch(request);
    if (matches == 0 && !shaped && answer.status != 404) std::abort();
    if (matches == 0 && shaped && (answer.status != 200 || !idsRefused)) std::abort();
    return 0;
}
