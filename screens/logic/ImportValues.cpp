// SPDX-License-Identifier: Apache-2.0
#include "screens/logic/ImportValues.h"

#include <algorithm>
#include <array>
#include <chrono>

namespace {

// Reads the text of a cell as a date or an amount and writes it in one fixed form, or gives none
// when it fits no accepted form. importDate and importAmount don't call each other and share no
// state. Both cut the text into pieces and take a piece only if it is made of ASCII digits, so
// signs, letters and empty pieces are refused without tests of their own.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// all_of is true of an empty range, so emptiness is tested first; that is what refuses "45," and
// ",50" as amounts.
bool allDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), isDigit);
}

// The number of one to `most` digits (`least` at the least) that the text is; none otherwise.
std::optional<unsigned> number(std::string_view text, std::size_t least, std::size_t most) {
    // The length is checked before any digit is added up: with the four digits importDate asks for
    // at most, the value can't overflow.
    if (text.size() < least || text.size() > most || !allDigits(text)) return std::nullopt;
    unsigned value = 0;
    for (const char c : text) value = value * 10 + static_cast<unsigned>(c - '0');
    return value;
}

// The number's digits with zeros before them up to `width`.
std::string padded(unsigned value, std::size_t width) {
    const std::string digits = std::to_string(value);
    return std::string(width - std::min(width, digits.size()), '0') + digits;
}

// The three pieces of a text split at two `separator`s; none unless there are exactly two.
std::optional<std::array<std::string_view, 3>> threePieces(std::string_view text, char separator) {
    const std::size_t first = text.find(separator);
    if (first == std::string_view::npos) return std::nullopt;
    const std::size_t second = text.find(separator, first + 1);
    if (second == std::string_view::npos || text.find(separator, second + 1) != text.npos) {
        return std::nullopt;
    }
    return std::array{text.substr(0, first), text.substr(first + 1, second - first - 1),
                      text.substr(second + 1)};
}

// The text without white space around it, no-break spaces included.
std::string_view trimmed(std::string_view text) {
    constexpr std::string_view spaces[] = {" ", "\t", "\u00A0", "\u202F"};
    // One pass takes at most one of each kind from each end, so passes go on until the size stays
    // the same; a tab behind a no-break space needs a second one.
    for (std::size_t before = text.size() + 1; text.size() != before;) {
        before = text.size();
        for (const std::string_view space : spaces) {
            if (text.starts_with(space)) text.remove_prefix(space.size());
            if (text.ends_with(space)) text.remove_suffix(space.size());
        }
    }
    return text;
}

// The text without a euro sign at either end and the white space beside it.
std::string_view withoutEuroSign(std::string_view text) {
    constexpr std::string_view euro = "\u20AC";
    text = trimmed(text);
    if (text.starts_with(euro)) {
        text.remove_prefix(euro.size());
    } else if (text.ends_with(euro)) {
        text.remove_suffix(euro.size());
    }
    return trimmed(text);
}

// The digits of a whole number, grouped by thousands with the separator or not grouped at all.
std::optional<std::string> ungrouped(std::string_view text, char separator) {
    if (text.find(separator) == std::string_view::npos) {
        if (!allDigits(text)) return std::nullopt;
        return std::string(text);
    }
    std::string digits;
    std::size_t group = 0;
    for (std::size_t at = 0;; ++group) {
        const std::size_t end = std::min(text.find(separator, at), text.size());
        const std::string_view part = text.substr(at, end - at);
        // The first group has one to three digits, the later ones exactly three: "1.045" gives "1"
        // and "045", joined as 1045, while "1045.000" and "1.04.000" give none.
        if (!allDigits(part) || part.size() > 3 || (group > 0 && part.size() != 3)) {
            return std::nullopt;
        }
        digits += part;
        if (end == text.size()) return digits;
        at = end + 1;
    }
}

}  // namespace

std::optional<std::string> importDate(std::string_view text) {
    std::optional<unsigned> year, month, day;
    if (const auto pieces = threePieces(text, '/')) {
        day = number((*pieces)[0], 1, 2);
        month = number((*pieces)[1], 1, 2);
        year = number((*pieces)[2], 4, 4);
    } else if (const auto pieces = threePieces(text, '-')) {
        year = number((*pieces)[0], 4, 4);
        month = number((*pieces)[1], 2, 2);
        day = number((*pieces)[2], 2, 2);
    }
    // A piece of the wrong length, or with anything but digits, leaves its part unset, as does
    // text in neither form.
    if (!year || !month || !day) return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year(static_cast<int>(*year)),
                                           std::chrono::month(*month), std::chrono::day(*day)};
    // chrono stores a day or month out of range as given; ok() is what refuses 31/02/2020 or a
    // month 13.
    if (!date.ok()) return std::nullopt;
    return padded(*year, 4) + "-" + padded(*month, 2) + "-" + padded(*day, 2);
}

std::optional<std::string> importAmount(std::string_view text) {
    text = withoutEuroSign(text);
    const std::size_t lastComma = text.rfind(',');
    const std::size_t lastPoint = text.rfind('.');
    const std::size_t commas = static_cast<std::size_t>(std::count(text.begin(), text.end(), ','));
    const std::size_t points = static_cast<std::size_t>(std::count(text.begin(), text.end(), '.'));
    // Where the decimals start, and the character that groups thousands.
    std::size_t decimal = std::string_view::npos;
    char grouping = '.';
    // With both marks present the later one is decimal: in "1.045,50" the comma at 5 comes after
    // the point at 1, so points group. A lone comma is decimal, so "1,045" fails below for its
    // three decimals. A lone point is decimal unless three characters follow: "45.5" has one,
    // "1.045" has three and is 1045. A mark repeated without the other groups thousands.
    if (commas > 0 && points > 0) {
        decimal = std::max(lastComma, lastPoint);
        grouping = decimal == lastComma ? '.' : ',';
    } else if (commas == 1) {
        decimal = lastComma;
    } else if (points == 1 && text.size() - lastPoint - 1 != 3) {
        decimal = lastPoint;
    } else if (commas > 1) {
        grouping = ',';
    }
    const std::string_view whole = text.substr(0, decimal);
    std::string_view fraction =
        decimal == std::string_view::npos ? std::string_view() : text.substr(decimal + 1);
    if (decimal != std::string_view::npos && (!allDigits(fraction) || fraction.size() > 2)) {
        return std::nullopt;
    }
    std::optional<std::string> digits = ungrouped(whole, grouping);
    if (!digits) return std::nullopt;
    // The last digit stays, so "007" becomes "7" and "000" becomes "0". ungrouped gives at least
    // one digit, so size() - 1 can't wrap.
    digits->erase(0, std::min(digits->find_first_not_of('0'), digits->size() - 1));
    while (fraction.ends_with('0')) fraction.remove_suffix(1);
    // By now "50" is "5" and "00" is empty, which leaves out the point too.
    if (!fraction.empty()) *digits += "." + std::string(fraction);
    return digits;
}
