// SPDX-License-Identifier: Apache-2.0
#include "model/sepa/Bic.h"

#include <algorithm>

#include "model/sepa/SepaCharacters.h"

namespace sepa {

// Checks a BIC's shape position by position; whether such a bank or country exists is not looked
// up.
bool isValidBic(std::string_view bic) {
    // The length comes first because the fixed positions read below need at least 8 characters.
    if (bic.size() != 8 && bic.size() != 11) return false;
    const std::string_view bankAndCountry = bic.substr(0, 6);
    const char location = bic[6];
    const char locationEnd = bic[7];
    // Empty for an 8-character code; all_of over nothing is true, so the branch stays optional.
    const std::string_view branch = bic.substr(8);
    return std::all_of(bankAndCountry.begin(), bankAndCountry.end(), isUpperLetter) &&
           isUpperAlphanumeric(location) && location != '0' && location != '1' &&
           isUpperAlphanumeric(locationEnd) && locationEnd != 'O' &&
           std::all_of(branch.begin(), branch.end(), isUpperAlphanumeric);
}

}  // namespace sepa
