// SPDX-License-Identifier: Apache-2.0
#pragma once
// International bank account numbers (ISO 13616): kept without spaces, shown in groups of four.

#include <string>
#include <string_view>

namespace sepa {

// The text without spaces and in upper case: "es91 2100 0418 …" -> "ES9121000418…". Nothing
// else is changed, so a wrong character stays there to be refused.
std::string normalizedIban(std::string_view typed);

// Whether a normalised IBAN is well formed: two letters, two check digits, an account number of
// letters and digits, the length of its country (every SEPA country's is known; another
// country's IBAN needs 15 to 34 characters; a Spanish one, digits only) and the check digits
// right (mod 97 gives 1).
bool isValidIban(std::string_view iban);

// The IBAN in groups of four for display: "ES91 2100 0418 4502 0005 1332".
std::string ibanInGroups(std::string_view iban);

}  // namespace sepa
