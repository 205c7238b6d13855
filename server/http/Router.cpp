// SPDX-License-Identifier: Apache-2.0
#include "server/http/Router.h"

#include <stdexcept>
#include <string>

// Keeps a table of operations with their handlers and takes each request through lookup, check,
// steps and handler. dispatch asks find for the route, runs the check that fits the operation and
// enters runSteps, which nests the steps around the handler. admit shares find and the session
// check but stops before steps and handler. The const methods only read the members that add and
// the setters fill.
void Router::add(const Operation& operation, Handler handler) {
    for (const Route& route : routes_) {
        if (route.operation == &operation) {
            throw std::logic_error(std::string(operation.name) + " is routed twice");
        }
    }
    // Only the operation's address is kept, so the operation must outlive the router.
    routes_.push_back({&operation, std::move(handler)});
}

const Router::Route* Router::find(const ServerRequest& request,
                                  std::optional<std::vector<std::string_view>>& pieces) const {
    // A path of an operation's shape whose piece is no decimal number goes to that operation,
    // which refuses it as a bad id rather than as no resource.
    for (const Operation::Pieces kind : {Operation::Pieces::decimal, Operation::Pieces::anyText}) {
        // Every route is tried with decimal pieces before any is tried with free text, so a later
        // exact match wins over an earlier loose one.
        for (const Route& route : routes_) {
            if (methodName(route.operation->method) != request.method) continue;
            pieces = route.operation->match(request.path, kind);
            if (pieces) {
                return &route;
            }
        }
    }
    return nullptr;
}

ServerAnswer Router::dispatch(const ServerRequest& request) const {
    std::optional<std::vector<std::string_view>> pieces;
    const Route* route = find(request, pieces);
    if (!route) {
        return errorAnswer(404, refusalText(404));
    }
    const bool account = route->operation->account();
    const Check& check = account ? accountCheck_ : sessionCheck_;
    if (check && (account || !request.admitted)) {
        if (const std::optional<Refusal> refused = check(request)) {
            return refusalAnswer(*refused);
        }
    }
    return runSteps(0, *route, request, *pieces);
}

ServerAnswer Router::runSteps(std::size_t first, const Route& route, const ServerRequest& request,
                              std::span<const std::string_view> pieces) const {
    if (first == steps_.size()) {
        return route.handler(request, pieces);
    }
    // With two steps, the first one's run enters the second, whose run reaches the handler. A step
    // that never calls run answers in the handler's place.
    return steps_[first](*route.operation, request,
                         [&] { return runSteps(first + 1, route, request, pieces); });
}

std::optional<ServerAnswer> Router::admit(const ServerRequest& request) const {
    std::optional<std::vector<std::string_view>> pieces;
    const Route* route = find(request, pieces);
    if (!route || route->operation->account() || !sessionCheck_) {
        return std::nullopt;
    }
    if (const std::optional<Refusal> refused = sessionCheck_(request)) {
        return refusalAnswer(*refused);
    }
    return std::nullopt;
}
