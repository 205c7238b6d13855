// SPDX-License-Identifier: Apache-2.0
#include "model/AmountText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

std::string amountText(double amount) {
    if (std::isnan(amount)) return "NaN";
    if (std::isinf(amount)) return amount < 0 ? "-Infinity" : "Infinity";
    // The shortest digits that read back as this double, from their scientific form
    // ("-1.2345e+03", "1e+22"), then laid out by hand.
    char buffer[40];
    const char* end =
        std::to_chars(buffer, buffer + sizeof buffer, amount, std::chars_format::scientific).ptr;
    const std::string_view scientific(buffer, static_cast<std::size_t>(end - buffer));
    const std::size_t e = scientific.find('e');
    const bool negative = scientific.front() == '-';
    std::string digits;
    for (char c : scientific.substr(negative ? 1 : 0, e - (negative ? 1 : 0))) {
        if (c != '.') digits.push_back(c);
    }
    const std::string_view exponentText = scientific.substr(e + 1);
    const int exponent = std::atoi(std::string(exponentText).c_str());

    std::string text = negative ? "-" : "";
    if (amount == 0 || (exponent >= -4 && exponent < 16)) {
        // Everyday amounts in plain decimals: 0.0001 up to 9999999999999998.
        if (exponent >= 0) {
            const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
            if (digits.size() < whole) digits.append(whole - digits.size(), '0');
            text += digits.substr(0, whole);
            text += '.';
            text += digits.size() > whole ? digits.substr(whole) : "0";
        } else {
            text += "0.";
            text.append(static_cast<std::size_t>(-exponent - 1), '0');
            text += digits;
        }
    } else {
        // Very large or very small amounts with an exponent, the significand keeping its
        // point and a digit after it: 1e+22 is written 1.0e+22.
        text += digits.front();
        text += '.';
        text += digits.size() > 1 ? digits.substr(1) : "0";
        text += 'e';
        text += exponentText;
    }
    return text;
}
