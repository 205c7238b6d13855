// SPDX-License-Identifier: Apache-2.0
#pragma once
// Session tokens: 256 random bits from libsodium, written as base64url without padding (43
// characters). The server keeps only the SHA-256 of a token, as 64 hexadecimal digits.

#include <optional>
#include <string>
#include <string_view>

// A new token; nothing when libsodium cannot be started.
std::optional<std::string> newSessionToken();

std::string sessionTokenDigest(std::string_view token);
