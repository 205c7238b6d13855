// SPDX-License-Identifier: Apache-2.0
#include "server/PasswordHash.h"

#include <sodium.h>

#include <mutex>
#include <optional>

#include "server/PasswordHashLimiter.h"

namespace {

// Makes and checks Argon2id password hashes with libsodium, which is started on first use. Hashing
// and checking take the same path: library ready, limiter slot taken, then the costly call, with
// refusals kept apart from a plain false. The check for unknown accounts is built from both: it
// hashes a random secret once, shares that hash across the process and runs each password against
// it.
bool sodiumReady() {
    // sodium_init() returns 1 when the library was started before, so only a negative result is a
    // failure. The result is kept for the life of the process.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

Refusal busy() {
    return Refusal::busy("too many sign-ins at once; try again shortly",
                         PasswordHashLimiter::retryAfterSeconds);
}

}  // namespace

Outcome<std::string> hashPassword(std::string_view password) {
    if (!sodiumReady()) {
        return Refusal::storageFailure();
    }
    // Held until the function returns, so its destructor frees the place on each way out.
    const auto slot = PasswordHashLimiter::shared().acquire();
    if (!slot) {
        return busy();
    }
    char hash[crypto_pwhash_STRBYTES];
    // The interactive limits: about 64 MiB and a few tens of milliseconds per hash.
    if (crypto_pwhash_str_alg(
            hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
            crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0) {
        return Refusal::storageFailure();
    }
    return std::string(hash);
}

Outcome<bool> passwordMatches(const std::string& hash, std::string_view password) {
    if (!sodiumReady()) {
        return Refusal::storageFailure();
    }
    const auto slot = PasswordHashLimiter::shared().acquire();
    if (!slot) {
        return busy();
    }
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

Outcome<bool> spendPasswordCheck(std::string_view password) {
    // The hash of a random text nobody knows, made once (when a slot is free) with the limits
    // of every stored hash.
    static std::mutex making;
    static std::optional<std::string> unmatchable;
    std::string hash;
    {
        // Held while the hash is made, so simultaneous first callers make just one. A failure
        // leaves the optional empty and the next call tries again.
        const std::lock_guard lock(making);
        if (!unmatchable) {
            unsigned char secret[32];
            randombytes_buf(secret, sizeof secret);
            const Outcome<std::string> made = hashPassword(
                std::string_view(reinterpret_cast<const char*>(secret), sizeof secret));
            sodium_memzero(secret, sizeof secret);
            if (!made.ok()) {
                return made.error();
            }
            unmatchable = made.value();
        }
        hash = *unmatchable;
    }
    // Runs outside the lock, so checks can go side by side, and hashPassword() has given its slot
    // back by now: no call holds two.
    const Outcome<bool> matched = passwordMatches(hash, password);
    if (!matched.ok()) {
        return matched.error();
    }
    return false;
}
