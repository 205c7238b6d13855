// SPDX-License-Identifier: Apache-2.0
#pragma once
// Business identifier codes (ISO 9362) of banks.

#include <string_view>

namespace sepa {

// Whether a normalised BIC (no spaces, upper case: see normalizedIban) has its shape: 8 or 11
// characters, four letters of the bank, two of the country, two letters or digits of the
// location and three of the branch if any; as in the direct-debit file's schema, the location
// neither starts with 0 or 1 nor ends with O ("ABCDES00" is not taken).
bool isValidBic(std::string_view bic);

}  // namespace sepa
