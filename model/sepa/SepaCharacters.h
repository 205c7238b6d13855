// SPDX-License-Identifier: Apache-2.0
#pragma once
// The character classes of the SEPA files' texts and codes.

#include <string_view>

namespace sepa {

constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool isUpperLetter(char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool isUpperAlphanumeric(char c) { return isDigit(c) || isUpperLetter(c); }

// The SEPA basic Latin set: a-z A-Z 0-9 / - ? : ( ) . , ' + and space.
constexpr bool isSepaCharacter(char c) {
    return isUpperAlphanumeric(c) || (c >= 'a' && c <= 'z') ||
           std::string_view("/-?:().,'+ ").find(c) != std::string_view::npos;
}

}  // namespace sepa
