// SPDX-License-Identifier: Apache-2.0
#pragma once
// What a client reads on the bank statement for a month's fee: "Cuota enero 2027 Centro
// Deportivo Sur".

#include <string>
#include <string_view>

namespace sepa {

// "enero" … "diciembre" for the months 1 to 12; empty for any other number.
std::string_view spanishMonthName(int month);

// "Cuota <month name> <year> <centre>", as given (the file's writer makes it a SEPA text).
std::string monthlyFeeText(int month, int year, std::string_view centre);

}  // namespace sepa
