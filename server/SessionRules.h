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

// A user and a token: the session of a sign-in or a credential creation, or the setup token of a
// user creation.
struct SignedIn {
    std::int64_t idUsuario = 0;
    std::string token;
};

class SessionRules {
public:
    // A session unused for this long is over.
    static constexpr std::int64_t lifetimeSeconds = 30 * 24 * 3600;
    // A session begun this long ago is over, however often it is used.
    static constexpr std::int64_t absoluteLifetimeSeconds = 180 * 24 * 3600;
    // Sessions one user may hold at once; the oldest ends when one more begins.
    static constexpr std::int64_t sessionsPerUser = 20;
    // Last use is written at most this often per session, so that reads stay reads.
    static constexpr std::int64_t useRecordedEverySeconds = 3600;
    // A user that got no credentials within this time is removed, and its setup token, which
    // its credential creation must show, is no longer taken.
    static constexpr std::int64_t unfinishedUserSeconds = 3600;

    explicit SessionRules(Database& database) : database_(database) {}

    // The user and a new session for a right pair; unauthenticated for a wrong one or an unknown
    // address (after the same work), invalid for an address longer than any taken, too many
    // attempts with a wait while the address is locked, busy when too many password hashes run
    // at once.
    Outcome<SignedIn> login(const CredentialsEntry& credentials);

    // A new user with its setup token (256 random bits, only its SHA-256 kept); unfinished users
    // made too long ago go at the same time. The user's e-mail address, when it has one, must
    // fit as the credentials' does and belong to no account yet (a conflict otherwise).
    Outcome<SignedIn> createUser(const UserEntry& user);

    // Attaches credentials to a user that has none and starts its first session. Unauthenticated,
    // before anything else, unless `setupToken` is the live setup token of that user: so a user
    // that has credentials and one that never existed look the same.
    Outcome<SignedIn> createCredentials(std::int64_t userId, std::string_view setupToken,
                                        const CredentialsEntry& credentials);

    // Removes the unfinished users and the sessions that are over; how many users went.
    std::size_t removeExpired();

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
