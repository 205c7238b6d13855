#include "model/AmountText.h"

#include <charconv>
#include <cmath>

std::string amountText(double amount) {
    if (std::isnan(amount)) return "NaN";
    if (std::isinf(amount)) return amount < 0 ? "-Infinity" : "Infinity";
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, amount).ptr;
    std::string text(buffer, end);
    // The shortest form may lack a fraction ("25", "1e+22"): add ".0" to the significand.
    const auto exponent = text.find('e');
    const auto significandEnd = exponent == std::string::npos ? text.size() : exponent;
    if (text.find('.') >= significandEnd) text.insert(significandEnd, ".0");
    return text;
}
