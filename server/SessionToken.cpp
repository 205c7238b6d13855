// SPDX-License-Identifier: Apache-2.0
#include "server/SessionToken.h"

#include <sodium.h>

#include <array>

#include "server/Sha256.h"

// Encodes 32 bytes from libsodium's random generator as text; the digest is taken of that text,
// not of the bytes behind it.
std::optional<std::string> newSessionToken() {
    if (sodium_init() < 0) {
        return std::nullopt;
    }
    std::array<unsigned char, 32> bits{};
    randombytes_buf(bits.data(), bits.size());
    constexpr int variant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
    // The length includes the terminating zero: 44 for 32 bytes.
    std::string text(sodium_base64_ENCODED_LEN(bits.size(), variant), '\0');
    sodium_bin2base64(text.data(), text.size(), bits.data(), bits.size(), variant);
    text.resize(text.size() - 1);  // the terminating zero
    sodium_memzero(bits.data(), bits.size());
    return text;
}

std::string sessionTokenDigest(std::string_view token) { return sha256Hex(token); }
