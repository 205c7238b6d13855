// SPDX-License-Identifier: Apache-2.0
#pragma once
// Finds the operation a request is for, by the method and path pattern of its entry in the
// operations table, and hands the request to that operation's handler. Knows nothing of the
// HTTP library: the front end gives it plain requests and writes the answers it returns.

#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "model/Operations.h"
#include "server/http/ServerExchange.h"

class Router {
public:
    // `pieces`: the texts of the path's pieces, in the pattern's order.
    using Handler =
        std::function<ServerAnswer(const ServerRequest&, std::span<const std::string_view> pieces)>;

    // Nothing when the request may go on to its operation, else the refusal to answer with.
    using Check = std::function<std::optional<Refusal>(const ServerRequest&)>;

    // Serves the operation with the handler; throws std::logic_error when it is served already.
    void add(const Operation& operation, Handler handler);

    // Runs the check before the handler of every operation but the account ones.
    void requireSession(Check check) { sessionCheck_ = std::move(check); }
    // Runs the check before the handler of the account operations, which need no session.
    void limitAccountCalls(Check check) { accountCheck_ = std::move(check); }

    // Gives the answer of an operation's request, which `run` gives by running its handler.
    using Step = std::function<ServerAnswer(const Operation&, const ServerRequest&,
                                            const std::function<ServerAnswer()>& run)>;
    // Runs every request that passed the session check through the step, inside the steps
    // added before it.
    void runThrough(Step step) { steps_.push_back(std::move(step)); }

    // The answer of the operation whose method and pattern match (failing that, whose pattern
    // matches with pieces of any text, which its handler refuses), or 404 with the JSON error
    // "no such resource" when none does. A request a check refuses reaches no handler; one
    // already admitted skips the session check.
    ServerAnswer dispatch(const ServerRequest& request) const;

    // For a request whose body has not come yet: the session check's refusal, or nothing when
    // the body may come (no route is an answer for the whole request, given later).
    std::optional<ServerAnswer> admit(const ServerRequest& request) const;

private:
    struct Route {
        const Operation* operation;
        Handler handler;
    };
    // The route of the request and the texts of its path's pieces.
    const Route* find(const ServerRequest& request,
                      std::optional<std::vector<std::string_view>>& pieces) const;

    // The answer of the route through the steps from `first` on.
    ServerAnswer runSteps(std::size_t first, const Route& route, const ServerRequest& request,
                          std::span<const std::string_view> pieces) const;

    std::vector<Route> routes_;
    Check sessionCheck_;
    std::vector<Step> steps_;
    Check accountCheck_;
};
