// SPDX-License-Identifier: Apache-2.0
#pragma once
// The rules one row of an import must keep to be stored: those of the client form (a name,
// surnames and a phone number, a phone number's form, an e-mail address's form), the longest
// text of each member, a date of birth of the calendar not after today or none, the fee's amount
// and the direct debit's members. Each fault names its member and says why in Spanish, for the
// manager.

#include <optional>
#include <string>
#include <string_view>

#include "model/ClientImport.h"

struct ImportFault {
    std::string campo;   // the member, as the row names it
    std::string motivo;  // why
};

// The first rule the row breaks, its members taken in the order of the form; none when it may
// be stored. `today` as server/BirthDate.h takes it.
std::optional<ImportFault> importFault(const ClientImportRow& row, std::string_view today);

// Whether the whole text has the usual form of an e-mail address (model/EmailPattern.h).
bool isEmailAddress(std::string_view text);
// Only ASCII digits and blanks, at least one digit, after at most one leading "+".
bool isPhoneNumber(std::string_view text);
