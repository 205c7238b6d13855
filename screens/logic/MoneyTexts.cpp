// SPDX-License-Identifier: Apache-2.0
#include "screens/logic/MoneyTexts.h"

#include "model/sepa/CentsText.h"

#include <unicode/numberformatter.h>
#include <unicode/unistr.h>

#include <cstdio>

namespace {

// Writes amounts with ICU's Spanish number format and builds the screen's lines from them. Amounts
// held as doubles go through decimalAmount and those in cents through euroCents; both use the one
// shared formatter and end in textOr, which falls back to plain decimal text if ICU fails, so a
// caller always gets an amount to show.
const icu::number::LocalizedNumberFormatter& spanishAmounts() {
    // Built on the first call and then reused. ON_ALIGNED is needed for "1.035,00": by default
    // Spanish leaves four-digit numbers ungrouped.
    static const icu::number::LocalizedNumberFormatter format =
        icu::number::NumberFormatter::with()
            .precision(icu::number::Precision::fixedFraction(2))
            .grouping(UNUM_GROUPING_ON_ALIGNED)
            .locale(icu::Locale("es", "ES"));
    return format;
}

// The formatted amount, or `fallback` when ICU failed.
std::string textOr(const icu::number::FormattedNumber& formatted, UErrorCode& status,
                   std::string fallback) {
    // ICU calls do nothing once status holds a failure, so this one check also covers the
    // formatting done before the call.
    const icu::UnicodeString text = formatted.toString(status);
    if (U_FAILURE(status)) return fallback;
    std::string result;
    return text.toUTF8String(result);
}

}  // namespace

std::string decimalAmount(double amount) {
    char fallback[64];
    std::snprintf(fallback, sizeof fallback, "%.2f", amount);
    UErrorCode status = U_ZERO_ERROR;
    return textOr(spanishAmounts().formatDouble(amount, status), status, fallback);
}

std::string euroAmount(double amount) { return decimalAmount(amount) + " €"; }

std::string euroCents(std::int64_t cents) {
    // From the decimal text, not a double: every amount is written exactly.
    const std::string decimal = sepa::centsText(cents);
    UErrorCode status = U_ZERO_ERROR;
    return textOr(spanishAmounts().formatDecimal(decimal, status), status, decimal) + " €";
}

std::string paidSummaryLine(const MonthSummary& summary) {
    return "Pagados: " + std::to_string(summary.pagados) + " · " +
           euroAmount(summary.importePagado);
}

std::string pendingSummaryLine(const MonthSummary& summary) {
    return "Pendientes: " + std::to_string(summary.pendientes) + " · " +
           euroAmount(summary.importePendiente);
}

// One month, zero or a negative count adds nothing; 3 adds " · 3 meses".
std::string owedRowText(const std::string& rowText, std::int64_t monthsOwed) {
    if (monthsOwed <= 1) return rowText;
    return rowText + " · " + std::to_string(monthsOwed) + " meses";
}
