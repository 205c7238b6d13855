// SPDX-License-Identifier: Apache-2.0
#include "server/http/SessionCheck.h"

#include <cctype>

#include "server/http/AnswerForms.h"
#include "server/http/RequestBodies.h"
#include "server/http/RouteAdaptor.h"

// Reads the caller's identity from the request headers and puts the session rules behind router
// checks and handlers. The factories return lambdas that hold references to the rules or the call
// counter, so those objects must outlive the router that stores the lambdas. bearerToken is the
// shared reader of the Authorization header, and its result is a view into the header's text,
// valid only as long as that text.
std::optional<std::string_view> bearerToken(std::optional<std::string_view> authorization) {
    constexpr std::string_view scheme = "bearer ";
    // The scheme with its space is 7 characters, so a header needs at least 8. This also keeps the
    // loop below within the text.
    if (!authorization || authorization->size() <= scheme.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < scheme.size(); ++i) {
        // The cast matters because tolower is undefined for negative char values other than EOF.
        if (std::tolower(static_cast<unsigned char>((*authorization)[i])) != scheme[i]) {
            return std::nullopt;
        }
    }
    std::string_view token = authorization->substr(scheme.size());
    while (!token.empty() && token.front() == ' ') token.remove_prefix(1);
    while (!token.empty() && token.back() == ' ') token.remove_suffix(1);
    if (token.empty()) {
        return std::nullopt;
    }
    return token;
}

Router::Check sessionCheck(SessionRules& sessions, bool trustUserHeader) {
    return [&sessions, trustUserHeader](const ServerRequest& request) -> std::optional<Refusal> {
        // Any Authorization header, even one without a usable token, leads to the full check
        // below.
        if (trustUserHeader && !request.authorization) {
            return std::nullopt;
        }
        const Outcome<UserId> user = route_adaptor_detail::headerUser(request);
        if (!user.ok()) {
            return user.error();
        }
        return sessions.check(bearerToken(request.authorization), user.value().value);
    };
}

Router::Check callerLimit(CallsPerPeer& callers) {
    return [&callers](const ServerRequest& request) -> std::optional<Refusal> {
        // A wait of zero lets the request through; any other value becomes the refusal's retry
        // time.
        if (const std::int64_t wait = callers.call(request.peer)) {
            return Refusal::tooManyAttempts("too many requests without a session from this address",
                                            static_cast<int>(wait));
        }
        return std::nullopt;
    };
}

Router::Handler credentialCreationRoute(SessionRules& sessions) {
    return [&sessions](const ServerRequest& request,
                       std::span<const std::string_view>) -> ServerAnswer {
        const Outcome<UserId> user = route_adaptor_detail::headerUser(request);
        if (!user.ok()) {
            return refusalAnswer(user.error());
        }
        const Outcome<CredentialsEntry> body = readCredentialsBody(request.body);
        if (!body.ok()) {
            return refusalAnswer(body.error());
        }
        // A missing token is not refused here: createCredentials decides, after the user header
        // and the body have been accepted.
        const Outcome<SignedIn> created = sessions.createCredentials(
            user.value().value, bearerToken(request.authorization).value_or(""), body.value());
        return created.ok() ? ServerAnswer{200, signedInAnswer(created.value()), {}}
                            : refusalAnswer(created.error());
    };
}

Router::Handler logoutRoute(SessionRules& sessions) {
    return [&sessions](const ServerRequest& request,
                       std::span<const std::string_view>) -> ServerAnswer {
        const Outcome<Done> body = readAnyObjectBody(request.body);
        if (!body.ok()) {
            return refusalAnswer(body.error());
        }
        // Without a token there is no session to end, and the answer is still 200.
        if (const std::optional<std::string_view> token = bearerToken(request.authorization)) {
            const Outcome<bool> ended = sessions.logout(*token);
            if (!ended.ok()) {
                return refusalAnswer(ended.error());
            }
        }
        return ServerAnswer{200, "{}", {}};
    };
}
