// SPDX-License-Identifier: Apache-2.0
#include "server/SessionRules.h"

#include "model/PasswordRule.h"
#include "server/PasswordHash.h"
#include "server/SessionToken.h"
#include "server/SignInThrottle.h"
#include "server/domain/UnixTime.h"
#include "server/storage/AccountStore.h"
#include "server/storage/EmailKey.h"
#include "server/storage/SessionStore.h"
#include "server/storage/SignInFailureStore.h"
#include "server/storage/Transactions.h"

namespace {

constexpr auto reading = TransactionKind::read;
constexpr auto writing = TransactionKind::write;

// One answer for a missing, unknown, expired or foreign token, so that the caller cannot tell
// which it was.
Refusal sessionRefused() { return Refusal::unauthenticated("no valid session for this user"); }

// Empty when the address is acceptable. The length is counted in bytes, so a character of several
// bytes counts more than once.
std::optional<Refusal> refusedEmail(const std::string& email) {
    if (email.size() > longestEmailBytes) {
        return Refusal::invalid("the e-mail address must have at most " +
                                std::to_string(longestEmailBytes) + " bytes");
    }
    return std::nullopt;
}

}  // namespace

// Works in three steps: one transaction counts the attempt and reads the credentials, the password
// is checked outside any transaction, and a second transaction clears the count and starts the
// session. The slow hash therefore never holds a database lock.
Outcome<SignedIn> SessionRules::login(const CredentialsEntry& credentials) {
    // No such address was ever taken; refused before it is counted, it leaves no trace.
    if (auto refused = refusedEmail(credentials.email)) {
        return *refused;
    }
    const std::string key = emailKey(credentials.email);
    const std::int64_t start = unixSeconds();
    // The attempt counts as a failure before its password is checked, so that attempts made at
    // the same moment are held to the count as well (64 at once for one address cost 5 hashes,
    // not 64); a right password clears the count again.
    const auto found = inTransaction<std::optional<StoredCredentials>>(
        database_, writing, [&](SqlSession& sql) -> Outcome<std::optional<StoredCredentials>> {
            // The series is locked from this read until the update, so attempts for one address
            // take turns and each sees the count the one before it left.
            const FailureSeries series =
                SignInFailureStore::lockForUpdate(sql, database_.rowLockClause(), key, start);
            // Any wait other than zero refuses. It returns before the update, so an attempt made
            // too early does not lengthen the series.
            if (const std::int64_t wait = SignInThrottle::waitBeforeAttempt(series, start)) {
                return Refusal::tooManyAttempts("too many failed sign-ins for this address",
                                                static_cast<int>(wait));
            }
            const FailureSeries counted = SignInThrottle::afterFailure(series, start);
            SignInFailureStore::update(sql, key, counted, SignInThrottle::forgetAfter(counted));
            SignInFailureStore::removeForgotten(sql, start);
            return AccountStore::findCredentials(sql, credentials.email);
        });
    if (!found.ok()) {
        return found.error();
    }
    const std::optional<StoredCredentials>& stored = found.value();
    // An unknown address costs a password check as well, so that the time taken does not show
    // whether the address exists. That check must never answer true, because the code after it
    // reads the stored credentials.
    const Outcome<bool> matches = stored
                                      ? passwordMatches(stored->passwordHash, credentials.password)
                                      : spendPasswordCheck(credentials.password);
    if (!matches.ok()) {
        // The password was never checked (too many hashes at once): the attempt does not count.
        uncount(key);
        return matches.error();
    }
    // The same words for an unknown address and a wrong password. The failure counted above stays.
    if (!matches.value()) {
        return Refusal::unauthenticated("wrong e-mail address or password");
    }

    const std::optional<std::string> token = newSessionToken();
    if (!token) {
        return Refusal::storageFailure();
    }
    // Read again, since waiting for the hash may have taken a while and the session's life starts
    // now.
    const std::int64_t now = unixSeconds();
    return inTransaction<SignedIn>(database_, writing, [&](SqlSession& sql) -> Outcome<SignedIn> {
        SignInFailureStore::remove(sql, key);
        SessionStore::removeExpired(sql, now - lifetimeSeconds, now - absoluteLifetimeSeconds);
        // Leaves room for the session created next: with a limit of 10, the newest 9 stay and the
        // new one is the tenth.
        SessionStore::keepNewest(sql, stored->idUsuario, sessionsPerUser - 1);
        // The store gets only the digest; the token itself goes out in the answer and cannot be
        // read back later.
        SessionStore::create(sql, stored->idUsuario, sessionTokenDigest(*token), now);
        return SignedIn{stored->idUsuario, *token};
    });
}

// Reads the series again under the lock instead of restoring the one login saw, because other
// attempts may have been counted during the hash. Only one failure is taken off, and theirs
// remain.
void SessionRules::uncount(const std::string& emailKey) {
    const std::int64_t now = unixSeconds();
    database_.transaction(writing, [&](SqlSession& sql) {
        const FailureSeries series = SignInThrottle::withoutLastFailure(
            SignInFailureStore::lockForUpdate(sql, database_.rowLockClause(), emailKey, now));
        SignInFailureStore::update(sql, emailKey, series, SignInThrottle::forgetAfter(series));
        return true;
    });
}

Outcome<SignedIn> SessionRules::createUser(const UserEntry& user) {
    if (auto refused = refusedEmail(user.email)) {
        return *refused;
    }
    // This becomes the setup token, which createCredentials asks for; no session is started here.
    const std::optional<std::string> token = newSessionToken();
    if (!token) {
        return Refusal::storageFailure();
    }
    const std::int64_t now = unixSeconds();
    return inTransaction<SignedIn>(database_, writing, [&](SqlSession& sql) -> Outcome<SignedIn> {
        AccountStore::removeUnfinishedUsers(sql, now - unfinishedUserSeconds);
        const Outcome<std::int64_t> created = AccountStore::createUser(sql, user, now);
        if (!created.ok()) {
            return created.error();
        }
        AccountStore::keepSetupToken(sql, created.value(), sessionTokenDigest(*token));
        return SignedIn{created.value(), *token};
    });
}

// The result comes from the removal of unfinished users alone; ended sessions are not in it. It is
// also 0 when the transaction fails.
std::size_t SessionRules::removeExpired() {
    const std::int64_t now = unixSeconds();
    const Outcome<std::size_t> removed =
        inTransaction<std::size_t>(database_, writing, [&](SqlSession& sql) {
            SessionStore::removeExpired(sql, now - lifetimeSeconds, now - absoluteLifetimeSeconds);
            return AccountStore::removeUnfinishedUsers(sql, now - unfinishedUserSeconds);
        });
    return removed.ok() ? removed.value() : 0;
}

// Checks the setup token first in a read transaction, so that a caller without one can neither
// cause a costly hash nor learn anything about the e-mail rules. The hash then runs outside any
// transaction, and the write transaction stores the credentials and the first session together.
Outcome<SignedIn> SessionRules::createCredentials(std::int64_t userId, std::string_view setupToken,
                                                  const CredentialsEntry& credentials) {
    const Refusal noSetup = Refusal::unauthenticated("no valid setup token for this user");
    const std::string setupDigest = sessionTokenDigest(setupToken);
    const auto setUp = inTransaction<bool>(database_, reading, [&](SqlSession& sql) {
        return AccountStore::hasSetupToken(sql, userId, setupDigest,
                                           unixSeconds() - unfinishedUserSeconds);
    });
    if (!setUp.ok()) {
        return setUp.error();
    }
    // An empty token is refused whatever the lookup of its digest found.
    if (setupToken.empty() || !setUp.value()) {
        return noSetup;
    }
    if (credentials.email.empty() || credentials.password.empty()) {
        return Refusal::invalid("email and password must not be empty");
    }
    if (auto refused = refusedEmail(credentials.email)) {
        return *refused;
    }
    if (!isLongEnoughPassword(credentials.password)) {
        return Refusal::invalid("the password must have at least 8 characters");
    }
    const Outcome<std::string> hash = hashPassword(credentials.password);
    if (!hash.ok()) {
        return hash.error();
    }
    const std::optional<std::string> token = newSessionToken();
    if (!token) {
        return Refusal::storageFailure();
    }
    return inTransaction<SignedIn>(database_, writing, [&](SqlSession& sql) -> Outcome<SignedIn> {
        const std::int64_t now = unixSeconds();
        // Checked again: another request with the same token may have used it meanwhile.
        if (!AccountStore::hasSetupToken(sql, userId, setupDigest, now - unfinishedUserSeconds)) {
            return noSetup;
        }
        const Outcome<std::int64_t> created =
            AccountStore::createCredentials(sql, userId, credentials.email, hash.value());
        // Returns before a session is created, so a refused set of credentials signs nobody in.
        if (!created.ok()) {
            return created.error();
        }
        SessionStore::create(sql, userId, sessionTokenDigest(*token), now);
        return SignedIn{userId, *token};
    });
}

// An empty result means the request may go on. Failures of the database come back as their own
// refusal, not as an invalid session.
std::optional<Refusal> SessionRules::check(std::optional<std::string_view> token,
                                           std::int64_t userId) {
    if (!token || token->empty()) {
        return sessionRefused();
    }
    const std::string digest = sessionTokenDigest(*token);
    const auto found = inTransaction<std::optional<SessionRow>>(
        database_, reading, [&](SqlSession& sql) { return SessionStore::find(sql, digest); });
    if (!found.ok()) {
        return found.error();
    }
    const std::int64_t now = unixSeconds();
    const std::optional<SessionRow>& session = found.value();
    // Two limits apply, one since the last recorded use and one since creation, so steady use
    // cannot keep a session alive for ever. An age equal to a limit has already ended: with a
    // limit of 600 seconds, a use at 1000 counts until 1599.
    if (!session || session->userId != userId || now - session->lastUsed >= lifetimeSeconds ||
        now - session->createdAt >= absoluteLifetimeSeconds) {
        return sessionRefused();
    }
    // Most requests in quick succession then cost only a read. With an interval of 60 and a use
    // recorded at 1000, a request at 1059 writes nothing and one at 1060 does. The recorded time
    // may lag by almost that interval, so the interval must stay well below lifetimeSeconds.
    if (now - session->lastUsed >= useRecordedEverySeconds) {
        const auto marked = inTransaction<bool>(database_, writing, [&](SqlSession& sql) {
            SessionStore::markUsed(sql, digest, now);
            return true;
        });
        if (!marked.ok()) {
            return marked.error();
        }
    }
    return std::nullopt;
}

// Ends this one session and leaves the user's others. The answer is true whether or not the token
// had a session, so logging out twice is no error.
Outcome<bool> SessionRules::logout(std::string_view token) {
    const std::string digest = sessionTokenDigest(token);
    return inTransaction<bool>(database_, writing, [&](SqlSession& sql) {
        SessionStore::remove(sql, digest);
        return true;
    });
}
