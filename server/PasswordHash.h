#pragma once
// Passwords are kept only as Argon2id hashes (libsodium's self-describing hash strings).

#include <optional>
#include <string>
#include <string_view>

// Empty when libsodium cannot be started or runs out of memory.
std::optional<std::string> hashPassword(std::string_view password);

bool passwordMatches(const std::string& hash, std::string_view password);
