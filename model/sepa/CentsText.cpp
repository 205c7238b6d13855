// SPDX-License-Identifier: Apache-2.0
#include "model/sepa/CentsText.h"

namespace sepa {

std::string centsText(std::int64_t cents) {
    // Unsigned, so that the most negative amount has a magnitude too.
    const std::uint64_t magnitude =
        cents < 0 ? 0 - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
    const std::uint64_t fraction = magnitude % 100;
    std::string text = cents < 0 ? "-" : "";
    text.append(std::to_string(magnitude / 100)).push_back('.');
    text.push_back(static_cast<char>('0' + fraction / 10));
    text.push_back(static_cast<char>('0' + fraction % 10));
    return text;
}

}  // namespace sepa
