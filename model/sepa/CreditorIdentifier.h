// SPDX-License-Identifier: Apache-2.0
#pragma once
// The creditor identifier of the SEPA direct debit scheme (AT-02): country code, two check
// digits, a three-character business code, the national identifier (in Spain the NIF):
// "ES77000B85626240".

#include <string>
#include <string_view>

namespace sepa {

// The identifier of a creditor: its check digits are 98 - (n mod 97), n being the national
// identifier followed by the country code and "00" (letters as in the IBAN); the business code
// takes no part. Empty when a part is not of its shape (country two upper-case letters,
// business code three upper-case letters or digits, national identifier 1 to 28 of them).
std::string creditorIdentifier(std::string_view country, std::string_view nationalId,
                               std::string_view businessCode = "000");

// Whether a normalised identifier (no spaces, upper case: see normalizedIban) has that shape,
// its right check digits, and in Spain the length of a NIF (16 characters in all).
bool isValidCreditorIdentifier(std::string_view identifier);

}  // namespace sepa
