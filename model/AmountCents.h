// SPDX-License-Identifier: Apache-2.0
#pragma once
// Amounts of money as whole cents, read from the texts and numbers they travel as.

#include <cstdint>
#include <optional>
#include <string_view>

// The largest amount a payment may name: a thousand million, in cents.
inline constexpr std::int64_t largestCents = 100'000'000'000;

// A decimal text of an amount that is not negative, has at most two decimals and is at most a
// thousand million: "45.5" -> 4550, "45" -> 4500, "0.05" -> 5. Nothing for anything else ("-1",
// "1e3", ".5", "45.", "45.555", " 45").
std::optional<std::int64_t> parseCents(std::string_view text);

// A number that is an amount of whole cents, up to a thousand million either way: 45.5 -> 4550.
// Nothing for one with more decimals (45.555), beyond the bound, or not finite.
std::optional<std::int64_t> centsOfNumber(double amount);

// The number an amount of whole cents travels as: 4550 -> 45.5, the double nearest to it, which
// centsOfNumber reads back as the same cents.
double amountOfCents(std::int64_t cents);
