// SPDX-License-Identifier: Apache-2.0
#include "model/sepa/Iban.h"

#include <algorithm>
#include <iterator>

#include "model/sepa/Mod97.h"
#include "model/sepa/SepaCharacters.h"

namespace sepa {
namespace {

// Normalises, validates and groups IBANs. Text as typed goes through normalizedIban first, because
// isValidIban refuses spaces and lower-case letters. Validation runs from the plain shape to the
// country's length, taken from a constant table, and ends with the mod 97 check over the
// rearranged text. Each table row pairs a two-letter code, stored with its terminating null, with
// the full length of that country's IBAN.
struct CountryLength {
    char code[3];
    unsigned char length;
};

// The IBAN length of each country of the SEPA scheme.
constexpr CountryLength kLengths[] = {
    {"AD", 24}, {"AT", 20}, {"BE", 16}, {"BG", 22}, {"CH", 21}, {"CY", 28}, {"CZ", 24}, {"DE", 22},
    {"DK", 18}, {"EE", 20}, {"ES", 24}, {"FI", 18}, {"FR", 27}, {"GB", 22}, {"GI", 23}, {"GR", 27},
    {"HR", 21}, {"HU", 28}, {"IE", 22}, {"IS", 26}, {"IT", 27}, {"LI", 21}, {"LT", 20}, {"LU", 20},
    {"LV", 21}, {"MC", 27}, {"MT", 31}, {"NL", 18}, {"NO", 15}, {"PL", 28}, {"PT", 25}, {"RO", 24},
    {"SE", 24}, {"SI", 19}, {"SK", 24}, {"SM", 27}, {"VA", 22},
};

bool lengthFitsCountry(std::string_view iban) {
    const std::string_view country = iban.substr(0, 2);
    const auto known = std::find_if(std::begin(kLengths), std::end(kLengths),
                                    [&](const CountryLength& c) { return country == c.code; });
    // A listed country's length is exact: 23 characters starting with "ES" fail, though they lie
    // within the general range below.
    if (known != std::end(kLengths)) return iban.size() == known->length;
    return iban.size() >= 15 && iban.size() <= 34;
}

}  // namespace

std::string normalizedIban(std::string_view typed) {
    std::string iban;
    iban.reserve(typed.size());
    for (const char c : typed) {
        if (c == ' ') continue;
        // Plain arithmetic instead of toupper keeps the locale out of it; bytes outside a to z
        // pass unchanged.
        iban.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    }
    return iban;
}

bool isValidIban(std::string_view iban) {
    // The size test must stay first, as the four indexes after it rely on it.
    if (iban.size() < 4 || !isUpperLetter(iban[0]) || !isUpperLetter(iban[1]) ||
        !isDigit(iban[2]) || !isDigit(iban[3]) || !lengthFitsCountry(iban)) {
        return false;
    }
    // A Spanish account number is digits only.
    if (iban.starts_with("ES") && !std::all_of(iban.begin() + 4, iban.end(), isDigit)) {
        return false;
    }
    // The check is defined with the country and check digits moved to the end: "ES912100…" is
    // computed as "2100…ES91".
    std::string rearranged(iban.substr(4));
    rearranged.append(iban.substr(0, 4));
    const auto remainder = mod97(rearranged);
    // mod97 gives no value when the account part holds anything but digits and upper-case letters,
    // and such an IBAN is refused here.
    return remainder && *remainder == 1;
}

std::string ibanInGroups(std::string_view iban) {
    std::string grouped;
    grouped.reserve(iban.size() + iban.size() / 4);
    for (std::size_t i = 0; i < iban.size(); ++i) {
        // Spaces go before the 5th, 9th and so on, with none at either end: 24 characters become
        // 29.
        if (i > 0 && i % 4 == 0) grouped.push_back(' ');
        grouped.push_back(iban[i]);
    }
    return grouped;
}

}  // namespace sepa
