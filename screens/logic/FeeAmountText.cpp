// SPDX-License-Identifier: Apache-2.0
#include "screens/logic/FeeAmountText.h"

#include "model/AmountCents.h"
#include "model/FeeAmountRule.h"
#include "screens/logic/ImportValues.h"

#include <charconv>
#include <string>
#include <system_error>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Moves past a run of digits; their count.
std::size_t skipDigits(std::string_view text, std::size_t& at) {
    const std::size_t start = at;
    while (at < text.size() && isDigit(text[at])) ++at;
    return at - start;
}

}  // namespace

std::optional<double> readFeeAmount(std::string_view text) {
    // Grouped thousands and a decimal comma, nothing else: "1.045,50" is 1045.50.
    const std::size_t comma = text.rfind(',');
    if (comma != std::string_view::npos && text.find('.') < comma &&
        text.find_first_not_of("0123456789.,") == std::string_view::npos) {
        const std::optional<std::string> plain = importAmount(text);
        return plain ? readFeeAmount(*plain) : std::nullopt;
    }
    std::size_t at = 0;
    const bool plus = !text.empty() && text[0] == '+';
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) ++at;
    std::size_t digits = skipDigits(text, at);
    std::size_t separator = std::string_view::npos;
    if (at < text.size() && (text[at] == '.' || text[at] == ',')) {
        separator = at++;
        digits += skipDigits(text, at);
    }
    if (digits == 0) return std::nullopt;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
        if (skipDigits(text, at) == 0) return std::nullopt;
    }
    if (at != text.size()) return std::nullopt;

    // The form is checked; from_chars reads it exactly (it takes no leading plus sign nor a
    // comma).
    std::string written(plus ? text.substr(1) : text);
    if (separator != std::string_view::npos) written[separator - (plus ? 1 : 0)] = '.';
    const std::string_view number = written;
    double amount = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), amount);
    if (error != std::errc() || end != number.data() + number.size()) return std::nullopt;
    // A fee is what a client pays, never what the centre owes: no negative amount.
    // Fees are kept in whole cents: 30,555 is no fee.
    if (!isFeeAmountInRange(amount) || amount < 0 || !centsOfNumber(amount)) return std::nullopt;
    return amount;
}
