// SPDX-License-Identifier: Apache-2.0
#pragma once
// Passwords are kept only as Argon2id hashes (libsodium's self-describing hash strings). Each
// hash runs in a slot of PasswordHashLimiter::shared(): when too many run and wait already, the
// answer is busy with a wait at once, and no hash is made.

#include <string>
#include <string_view>

#include "server/domain/Outcome.h"

// The hash; a storage failure when libsodium cannot be started or runs out of memory.
Outcome<std::string> hashPassword(std::string_view password);

Outcome<bool> passwordMatches(const std::string& hash, std::string_view password);

// Checks the password against a hash that no password matches (false), at the cost of a real
// check and in a slot like one: an e-mail address without credentials must take as long to
// refuse as one with them.
Outcome<bool> spendPasswordCheck(std::string_view password);
