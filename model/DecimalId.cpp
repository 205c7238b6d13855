// SPDX-License-Identifier: Apache-2.0
#include "model/DecimalId.h"

#include <charconv>

// Turns a whole text into a signed 64-bit id: "-7" gives -7, while "", "-" and "+7" give nothing.
std::optional<std::int64_t> parseDecimalId(std::string_view text) {
    const std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
    if (digits.empty() || digits.front() < '0' || digits.front() > '9') {
        return std::nullopt;
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that is not a digit, so "12x" is caught by the end
    // check; an out-of-range number is caught by the error.
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}
