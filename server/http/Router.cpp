// SPDX-License-Identifier: Apache-2.0
#include "server/http/Router.h"

#include <stdexcept>
#include <string>

void Router::add(const Operation& operation, Handler handler) {
    for (const Route& route : routes_) {
        if (route.operation == &operation) {
            throw std::logic_error(std::string(operation.name) + " is routed twice");
        }
    }
    routes_.push_back({&operation, std::move(handler)});
}

ServerAnswer Router::dispatch(const ServerRequest& request) const {
    for (const Route& route : routes_) {
        if (methodName(route.operation->method) != request.method) continue;
        if (const auto pieces = route.operation->match(request.path)) {
            if (sessionCheck_ && !route.operation->account()) {
                if (const std::optional<Refusal> refused = sessionCheck_(request)) {
                    return refusalAnswer(*refused);
                }
            }
            if (step_) {
                return step_(*route.operation, request,
                             [&] { return route.handler(request, *pieces); });
            }
            return route.handler(request, *pieces);
        }
    }
    return errorAnswer(404, refusalText(404));
}
