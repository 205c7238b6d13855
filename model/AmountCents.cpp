// SPDX-License-Identifier: Apache-2.0
#include "model/AmountCents.h"

#include <cmath>

// Converts amounts between decimal text, doubles and whole cents. Text is gathered digit by digit,
// so no binary fraction comes into it; a double is rounded to cents and kept only if those cents
// divide back to it. Both readers refuse what exceeds largestCents.
std::optional<std::int64_t> parseCents(std::string_view text) {
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    const bool digitsOnly = [&] {
        for (const char c : whole) {
            if (c < '0' || c > '9') return false;
        }
        for (const char c : fraction) {
            if (c < '0' || c > '9') return false;
        }
        return true;
    }();
    // A second point lands in the fraction and fails the digit test. With at most 12 + 2 digits
    // the sum below cannot overflow.
    if (!digitsOnly || whole.empty() || whole.size() > 12 || fraction.size() > 2 ||
        (point != std::string_view::npos && fraction.empty())) {
        return std::nullopt;
    }
    std::int64_t cents = 0;
    for (const char c : whole) cents = cents * 10 + (c - '0');
    // A missing decimal counts as zero: "45.5" goes 45, 455, 4550.
    for (std::size_t place = 0; place < 2; ++place) {
        cents = cents * 10 + (place < fraction.size() ? fraction[place] - '0' : 0);
    }
    if (cents > largestCents) return std::nullopt;
    return cents;
}

std::optional<std::int64_t> centsOfNumber(double amount) {
    // Tested before llround, whose result is unspecified when out of range.
    if (!std::isfinite(amount) || std::fabs(amount) > static_cast<double>(largestCents) / 100) {
        return std::nullopt;
    }
    const auto cents = static_cast<std::int64_t>(std::llround(amount * 100));
    // Division by 100 is correctly rounded, so an amount of whole cents comes back as itself.
    if (static_cast<double>(cents) / 100 != amount) return std::nullopt;
    return cents;
}

double amountOfCents(std::int64_t cents) { return static_cast<double>(cents) / 100; }
