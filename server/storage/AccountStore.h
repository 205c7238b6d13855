// SPDX-License-Identifier: Apache-2.0
#pragma once
// Users, their credentials and their centres, inside a transaction the caller holds; `owner`
// answers for the acting user's rights in that same transaction.

#include <cstdint>
#include <optional>
#include <string>

#include "model/Center.h"
#include "server/domain/Entries.h"
#include "server/domain/Outcome.h"
#include "server/domain/UnixTime.h"
#include "server/storage/Database.h"
#include "server/storage/Ownership.h"

// A user's stored credentials, as the sign-in needs them.
struct StoredCredentials {
    std::int64_t idUsuario = 0;
    std::string passwordHash;
};

class AccountStore {
public:
    // The new user's id. The user counts as unfinished until it gets credentials; `now` is
    // seconds since the Unix epoch. A conflict, and no user, when the user's e-mail address is
    // one that credentials have, whatever its letter case (the unique key of the credentials
    // still decides between two creations that both pass).
    static Outcome<std::int64_t> createUser(SqlSession& sql, const UserEntry& user,
                                            std::int64_t now = unixSeconds());

    // Keeps the SHA-256 of the unfinished user's setup token.
    static void keepSetupToken(SqlSession& sql, std::int64_t userId, const std::string& digest);
    // Whether the user is unfinished, made at `notBefore` or later, with that setup token.
    static bool hasSetupToken(SqlSession& sql, std::int64_t userId, const std::string& digest,
                              std::int64_t notBefore);

    // Removes the users made before `cutoff` that never got credentials (nor a centre): account
    // creations that stopped after their first step. How many.
    static std::size_t removeUnfinishedUsers(SqlSession& sql, std::int64_t cutoff);

    // Attaches credentials to an existing user that has none; the e-mail address must not be
    // taken by anyone, whatever its letter case.
    static Outcome<std::int64_t> createCredentials(SqlSession& sql, std::int64_t userId,
                                                   const std::string& email,
                                                   const std::string& passwordHash);

    // The credentials registered under the e-mail address, regardless of letter case.
    static std::optional<StoredCredentials> findCredentials(SqlSession& sql,
                                                            const std::string& email);

    // The new centre's id; the acting user must be its manager and manage no other.
    static Outcome<std::int64_t> createCenter(SqlSession& sql, const Ownership& owner,
                                              const Center& center);

    // The centre managed by managerId, which only that manager may look up.
    static Outcome<Center> centerOfManager(SqlSession& sql, const Ownership& owner,
                                           std::int64_t managerId);
};
