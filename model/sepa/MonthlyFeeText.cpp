// SPDX-License-Identifier: Apache-2.0
#include "model/sepa/MonthlyFeeText.h"

namespace sepa {

// Composes the statement text of a monthly fee, taking the month's name from a table indexed by
// the month less one.
std::string_view spanishMonthName(int month) {
    static constexpr std::string_view kNames[] = {
        "enero", "febrero", "marzo",      "abril",   "mayo",      "junio",
        "julio", "agosto",  "septiembre", "octubre", "noviembre", "diciembre",
    };
    return month >= 1 && month <= 12 ? kNames[month - 1] : std::string_view();
}

std::string monthlyFeeText(int month, int year, std::string_view centre) {
    std::string text = "Cuota ";
    // A month outside 1 to 12 adds an empty name and is not reported, leaving two spaces before
    // the year.
    text.append(spanishMonthName(month)).append(" ").append(std::to_string(year));
    if (!centre.empty()) text.append(" ").append(centre);
    return text;
}

}  // namespace sepa
