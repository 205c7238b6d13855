// SPDX-License-Identifier: Apache-2.0
#pragma once
// Sessions: sign-in with its throttle, the session a credential creation starts, the check
// every other operation passes first, and logout. Each is its own transaction; password
// hashes are checked outside them, since they take a while on purpose.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "server/domain/Entries.h"
#include "server/domain/Outcome.h"
#include "server/storage/Database.h"

struct SignedIn {
    std::int64_t idUsuario = 0;
    std::string token;
};

class SessionRules {
public:
    // A session unused for this long is over.
    static constexpr std::int64_t lifetimeSeconds = 30 * 24 * 3600;
    // Last use is written at most this often per session, so that reads stay reads.
    static constexpr std::int64_t useRecordedEverySeconds = 3600;
    // A user that got no credentials within this time is removed.
    static constexpr std::int64_t unfinishedUserSeconds = 24 * 3600;

    explicit SessionRules(Database& database) : database_(database) {}

    // The user and a new session for a right pair; unauthenticated for a wrong one or an unknown
    // address (after the same work), invalid for an address longer than any taken, too many
    // attempts with a wait while the address is locked, busy when too many password hashes run
    // at once.
    Outcome<SignedIn> login(const CredentialsEntry& credentials);

    // Attaches credentials to a user that has none and starts its first session.
    Outcome<SignedIn> createCredentials(std::int64_t userId, const CredentialsEntry& credentials);

    // Nothing when `token` is a live session of `userId`; unauthenticated otherwise (no token, an
    // unknown or ended one, one unused for too long, another user's). Records the use.
    std::optional<Refusal> check(std::optional<std::string_view> token, std::int64_t userId);

    // Ends the token's session.
    Outcome<bool> logout(std::string_view token);

private:
    // Takes back the failure counted in advance for an attempt whose password was not checked.
    void uncount(const std::string& emailKey);

    Database& database_;
};
