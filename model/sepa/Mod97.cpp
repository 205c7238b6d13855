// SPDX-License-Identifier: Apache-2.0
#include "model/sepa/Mod97.h"

namespace sepa {

// Folds each character into a running remainder kept below 97, so a number of any length fits an
// int; an empty text gives 0.
std::optional<int> mod97(std::string_view digitsAndLetters) {
    int remainder = 0;
    for (const char c : digitsAndLetters) {
        if (c >= '0' && c <= '9') {
            remainder = (remainder * 10 + (c - '0')) % 97;
        } else if (c >= 'A' && c <= 'Z') {
            // A letter adds two digits, hence the 100: after a remainder of 5, 'B' gives 511 % 97
            // = 26.
            remainder = (remainder * 100 + (c - 'A' + 10)) % 97;
        } else {
            return std::nullopt;
        }
    }
    return remainder;
}

}  // namespace sepa
