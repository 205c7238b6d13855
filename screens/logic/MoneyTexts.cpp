// SPDX-License-Identifier: Apache-2.0
#include "screens/logic/MoneyTexts.h"

#include <unicode/numberformatter.h>
#include <unicode/unistr.h>

#include <cstdio>

std::string decimalAmount(double amount) {
    UErrorCode status = U_ZERO_ERROR;
    static const icu::number::LocalizedNumberFormatter format =
        icu::number::NumberFormatter::with()
            .precision(icu::number::Precision::fixedFraction(2))
            .grouping(UNUM_GROUPING_ON_ALIGNED)
            .locale(icu::Locale("es", "ES"));
    const icu::UnicodeString text = format.formatDouble(amount, status).toString(status);
    if (U_FAILURE(status)) {
        char fallback[64];
        std::snprintf(fallback, sizeof fallback, "%.2f", amount);
        return fallback;
    }
    std::string result;
    return text.toUTF8String(result);
}

std::string euroAmount(double amount) { return decimalAmount(amount) + " €"; }

std::string paidSummaryLine(const MonthSummary& summary) {
    return "Pagados: " + std::to_string(summary.pagados) + " · " +
           euroAmount(summary.importePagado);
}

std::string pendingSummaryLine(const MonthSummary& summary) {
    return "Pendientes: " + std::to_string(summary.pendientes) + " · " +
           euroAmount(summary.importePendiente);
}

std::string owedRowText(const std::string& rowText, std::int64_t monthsOwed) {
    if (monthsOwed <= 1) return rowText;
    return rowText + " · " + std::to_string(monthsOwed) + " meses";
}
