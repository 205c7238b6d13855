// SPDX-License-Identifier: Apache-2.0
#include "model/sepa/CreditorIdentifier.h"

#include <algorithm>

#include "model/sepa/Mod97.h"
#include "model/sepa/SepaCharacters.h"

namespace sepa {
namespace {

// Builds creditor identifiers, and checks them by building them again: the validator cuts the text
// into its parts, has the identifier made from them and compares the two. A part of the wrong
// shape gives an empty text, which cannot equal an identifier that has passed the length check.
bool allUpperAlphanumeric(std::string_view text) {
    return std::all_of(text.begin(), text.end(), isUpperAlphanumeric);
}

}  // namespace

std::string creditorIdentifier(std::string_view country, std::string_view nationalId,
                               std::string_view businessCode) {
    if (country.size() != 2 || !isUpperLetter(country[0]) || !isUpperLetter(country[1]) ||
        businessCode.size() != 3 || !allUpperAlphanumeric(businessCode) || nationalId.empty() ||
        nationalId.size() > 28 || !allUpperAlphanumeric(nationalId)) {
        return {};
    }
    std::string number(nationalId);
    number.append(country).append("00");
    // mod97 has a value here, since only digits and upper-case letters got past the checks above.
    // Its remainder is 0 to 96, so the result is 2 to 98 and fits two digits, with a leading zero
    // below 10.
    const int check = 98 - *mod97(number);
    std::string identifier(country);
    identifier.push_back(static_cast<char>('0' + check / 10));
    identifier.push_back(static_cast<char>('0' + check % 10));
    return identifier.append(businessCode).append(nationalId);
}

bool isValidCreditorIdentifier(std::string_view identifier) {
    // Seven characters come before the national identifier, which has 1 to 28: hence 8 to 35.
    if (identifier.size() < 8 || identifier.size() > 35) return false;
    const std::string_view country = identifier.substr(0, 2);
    if (country == "ES" && identifier.size() != 16) return false;
    // The given check digits are not passed on, so wrong ones show up as a difference in the
    // comparison.
    return creditorIdentifier(country, identifier.substr(7), identifier.substr(4, 3)) == identifier;
}

}  // namespace sepa
