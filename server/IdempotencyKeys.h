// SPDX-License-Identifier: Apache-2.0
#pragma once
// Writes that land once: a request that names an idempotency key first claims it for its user.
// The first request with the key runs and its answer is kept for a day; the same request again
// gets that answer and changes nothing. The claim, the write and the keeping of its answer are
// three transactions: a claim is one insert that only one request wins, on any server of the
// database, and a claim whose request never ended (its server stopped dead) is taken over by a
// later request after a minute.

#include <cstdint>
#include <string>
#include <string_view>

#include "server/domain/Outcome.h"
#include "server/storage/Database.h"

// A request as its key holds it.
struct KeyedRequest {
    std::int64_t userId = 0;
    std::string_view key;
    std::string_view method;
    std::string_view path;
    std::string_view body;
};

struct KeyClaim {
    enum class State {
        claimed,       // this request runs; its answer is to be kept or the claim given back
        answered,      // the same request ran before: its answer
        otherRequest,  // the key was taken by a request of another method, path or body
        running,       // the key's first request has not been answered yet
    };
    State state = State::claimed;
    int status = 0;
    std::string answer;
};

class IdempotencyKeys {
public:
    static constexpr std::int64_t keptSeconds = 24 * 3600;
    // Far longer than any write takes, the wait for a lock included.
    static constexpr std::int64_t abandonedAfterSeconds = 60;

    explicit IdempotencyKeys(Database& database) : database_(database) {}

    // Removes expired keys as it goes, a few at a time.
    Outcome<KeyClaim> claim(const KeyedRequest& request);
    // Keeps the answer of a claimed request; true when it was stored.
    bool keep(const KeyedRequest& request, int status, const std::string& answer);
    // Gives a claim back, so that the key's next request runs: for a request that changed nothing.
    void giveBack(const KeyedRequest& request);

private:
    Database& database_;
};
