// SPDX-License-Identifier: Apache-2.0
#pragma once
// The rule for a fee's amount, the same for the application's form and for the backend: a
// finite number of at most largestFeeAmount either way. The bound lies far beyond any monthly
// fee and keeps the sums of a centre's fees finite, so every total can be written as a number.

#include <cmath>

inline constexpr double largestFeeAmount = 1e9;

inline bool isFeeAmountInRange(double amount) {
    return std::isfinite(amount) && std::fabs(amount) <= largestFeeAmount;
}
