// SPDX-License-Identifier: Apache-2.0
#pragma once
// Text of an amount of money, as sent in the fee body and shown on screen.

#include <string>

// The shortest decimal text that reads back as the same double, always with a point and at
// least one digit after it: 25 -> "25.0", 25.5 -> "25.5", 0.0001 -> "0.0001". Amounts from
// 1e16 up and below 0.0001 carry an exponent: 1e22 -> "1.0e+22", 1.5e-7 -> "1.5e-07". Values
// that are not finite have no decimal form: "NaN", "Infinity" and "-Infinity".
std::string amountText(double amount);
