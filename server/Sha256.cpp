// SPDX-License-Identifier: Apache-2.0
#include "server/Sha256.h"

#include <sodium.h>

#include <array>

// Hashes the bytes with libsodium, then spells the digest out in hexadecimal.
std::string sha256Hex(std::string_view bytes) {
    std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
    crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char*>(bytes.data()),
                       bytes.size());
    // One more than the 64 digits, for the terminating zero sodium_bin2hex writes.
    std::string hex(digest.size() * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest.size());
    hex.resize(digest.size() * 2);
    return hex;
}
