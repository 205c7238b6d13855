// SPDX-License-Identifier: Apache-2.0
#pragma once
// The ISO 7064 MOD 97-10 remainder that IBANs and creditor identifiers are checked with: each
// digit stands for itself and each letter for two digits (A = 10 … Z = 35).

#include <optional>
#include <string_view>

namespace sepa {

// The remainder mod 97 of the number the text stands for; none when it holds anything but
// digits and upper-case letters.
std::optional<int> mod97(std::string_view digitsAndLetters);

}  // namespace sepa
