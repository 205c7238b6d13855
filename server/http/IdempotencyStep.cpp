// SPDX-License-Identifier: Apache-2.0
#include "server/http/IdempotencyStep.h"

#include <algorithm>
#include <cstdio>

#include "server/http/RouteAdaptor.h"

namespace {

bool wellFormed(std::string_view key) {
    return key.size() >= 16 && key.size() <= 64 && std::ranges::all_of(key, [](char c) {
               return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '_' || c == '-';
           });
}

// Tells final answers from those worth another try: a 200, 404 or 422 is kept, a 429 or 503 is
// not.
bool kept(int status) { return status < 500 && status != 429; }

// Expects the key to be claimed already. Each way out either keeps the answer or tries to give the
// key back, since a key left claimed would have its retries answered 409.
ServerAnswer runClaimed(IdempotencyKeys& keys, const KeyedRequest& keyed,
                        const std::function<ServerAnswer()>& run) {
    ServerAnswer answer;
    try {
        answer = run();
    } catch (...) {
        // An exception leaves no answer to keep, so the key is freed before the exception goes on
        // to the caller.
        keys.giveBack(keyed);
        throw;
    }
    if (!kept(answer.status)) {
        keys.giveBack(keyed);
    } else if (!keys.keep(keyed, answer.status, answer.body.text())) {
        // The key stays claimed until it counts as abandoned; the write itself has been made.
        std::fprintf(stderr, "idempotency: the answer of a key could not be kept\n");
    }
    return answer;
}

}  // namespace

Router::Step idempotencyStep(IdempotencyKeys& keys) {
    return [&keys](const Operation& operation, const ServerRequest& request,
                   const std::function<ServerAnswer()>& run) -> ServerAnswer {
        if (!request.idempotencyKey || !takesIdempotencyKey(operation)) {
            return run();
        }
        // Checked before the user is read and before anything is claimed, so a malformed key never
        // reaches the key store.
        if (!wellFormed(*request.idempotencyKey)) {
            return errorAnswer(400,
                               "the Idempotency-Key header must have 16 to 64 characters of A-Z, "
                               "a-z, 0-9, _ and -");
        }
        const Outcome<UserId> user = route_adaptor_detail::headerUser(request);
        if (!user.ok()) {
            return run();  // refused by the operation's route, as without a key
        }
        // The user, method, path and body go in with the key, which lets claim() tell a repeat
        // from another request under the same key.
        const KeyedRequest keyed{user.value().value, *request.idempotencyKey, request.method,
                                 request.path, request.body};
        const Outcome<KeyClaim> claim = keys.claim(keyed);
        if (!claim.ok()) {
            return refusalAnswer(claim.error());
        }
        switch (claim.value().state) {
            case KeyClaim::State::claimed: return runClaimed(keys, keyed, run);
            case KeyClaim::State::answered:
                // The stored status and body are sent without calling run, so the write is not
                // made again.
                return ServerAnswer{
                    claim.value().status, claim.value().answer, {{"Idempotent-Replayed", "true"}}};
            case KeyClaim::State::otherRequest:
                return errorAnswer(422, "the Idempotency-Key was sent with another request");
            case KeyClaim::State::running:
                return errorAnswer(409, "the request of this Idempotency-Key is still running", 1);
        }
        // Reached only if the state is none of the four above.
        return errorAnswer(500, refusalText(500));
    };
}
