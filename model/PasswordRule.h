// SPDX-License-Identifier: Apache-2.0
#pragma once
// The rule for a new password, the same for the application's form and for the backend: at
// least minimumPasswordLength characters, counted as Unicode code points.

#include <cstddef>
#include <string_view>

inline constexpr std::size_t minimumPasswordLength = 8;

// The code points of a UTF-8 text: its bytes that do not continue a sequence.
inline std::size_t codePointCount(std::string_view utf8) {
    std::size_t count = 0;
    for (const char byte : utf8) {
        if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) ++count;
    }
    return count;
}

inline bool isLongEnoughPassword(std::string_view utf8) {
    return codePointCount(utf8) >= minimumPasswordLength;
}
