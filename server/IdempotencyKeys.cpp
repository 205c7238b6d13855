// SPDX-License-Identifier: Apache-2.0
#include "server/IdempotencyKeys.h"

#include "server/Sha256.h"
#include "server/domain/UnixTime.h"
#include "server/storage/IdempotencyStore.h"
#include "server/storage/Transactions.h"

namespace {

// Expired keys removed by each claim: more than are made between two claims, so they cannot
// pile up, and few enough that no claim takes long.
constexpr std::int64_t expiredRemovedPerClaim = 16;

}  // namespace

// The whole claim is one write transaction: old rows are cleared, an insert is tried, and only
// when the insert loses is the row that holds the key read and compared with this request.
Outcome<KeyClaim> IdempotencyKeys::claim(const KeyedRequest& request) {
    const std::int64_t now = unixSeconds();
    const std::string key(request.key);
    // The body is held as its SHA-256 digest, enough to tell two requests apart. The empty status
    // marks a key as claimed but not yet answered.
    const KeyRow asked{std::string(request.method),
                       std::string(request.path),
                       sha256Hex(request.body),
                       std::nullopt,
                       {}};
    return inTransaction<KeyClaim>(
        database_, TransactionKind::write, [&](SqlSession& sql) -> Outcome<KeyClaim> {
            IdempotencyStore::removeMadeBefore(sql, now - keptSeconds, expiredRemovedPerClaim);
            // The sweep above is capped at 16 rows, so this key's own stale row may outlive it and
            // would make the insert below lose. With now at 100000 the two bounds are 13600 for
            // age and 99940 for abandonment.
            IdempotencyStore::removeIfOver(sql, request.userId, key, now - keptSeconds,
                                           now - abandonedAfterSeconds);
            if (IdempotencyStore::reserve(sql, request.userId, key, asked, now)) {
                return KeyClaim{KeyClaim::State::claimed, 0, {}};
            }
            // The winner of a claim made at the same moment has committed by now.
            const std::optional<KeyRow> held = IdempotencyStore::find(sql, request.userId, key);
            // The insert lost, yet no row is left to compare with, so the caller is told to wait
            // as for a running request.
            if (!held) {
                return KeyClaim{KeyClaim::State::running, 0, {}};
            }
            // Compared before the status is looked at, so a different request is told so even
            // while the first still runs.
            if (held->method != asked.method || held->path != asked.path ||
                held->bodyDigest != asked.bodyDigest) {
                return KeyClaim{KeyClaim::State::otherRequest, 0, {}};
            }
            if (!held->status) {
                return KeyClaim{KeyClaim::State::running, 0, {}};
            }
            return KeyClaim{KeyClaim::State::answered, *held->status, held->answer};
        });
}

bool IdempotencyKeys::keep(const KeyedRequest& request, int status, const std::string& answer) {
    const std::string key(request.key);
    return inTransaction<Done>(database_, TransactionKind::write,
                               [&](SqlSession& sql) -> Outcome<Done> {
                                   IdempotencyStore::keepAnswer(sql, request.userId, key, status,
                                                                answer);
                                   return Done{};
                               })
        .ok();
}

// No outcome is reported: if the removal fails, the row stays until a later claim() clears it as
// abandoned.
void IdempotencyKeys::giveBack(const KeyedRequest& request) {
    const std::string key(request.key);
    inTransaction<Done>(database_, TransactionKind::write, [&](SqlSession& sql) -> Outcome<Done> {
        IdempotencyStore::remove(sql, request.userId, key);
        return Done{};
    });
}
