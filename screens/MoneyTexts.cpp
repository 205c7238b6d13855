// SPDX-License-Identifier: Apache-2.0
#include "screens/MoneyTexts.h"

#include <unicode/numberformatter.h>
#include <unicode/unistr.h>

QString euroAmount(double amount) {
    UErrorCode status = U_ZERO_ERROR;
    // Built once, at the first call, and reused after that. ON_ALIGNED groups four-digit amounts
    // too, which the Spanish locale by itself leaves ungrouped: 1234.5 becomes "1.234,50 €".
    static const icu::number::LocalizedNumberFormatter format =
        icu::number::NumberFormatter::with()
            .unit(icu::CurrencyUnit(u"EUR", status))
            .grouping(UNUM_GROUPING_ON_ALIGNED)
            .locale(icu::Locale("es", "ES"));
    const icu::UnicodeString text = format.formatDouble(amount, status).toString(status);
    // The fallback has a decimal point and no grouping: 1234.5 gives "1234.50 €".
    if (U_FAILURE(status)) return QString::number(amount, 'f', 2) + QStringLiteral(" €");
    QString result(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
    // ICU may separate number and sign with a no-break space (U+00A0) or a narrow one (U+202F);
    // both become plain spaces, so the text matches the fallback's spacing.
    result.replace(QChar(0x00A0), QLatin1Char(' '));
    result.replace(QChar(0x202F), QLatin1Char(' '));
    return result;
}

QString paidSummaryLine(const MonthSummary& summary) {
    return QStringLiteral("Pagados: %1 · %2")
        .arg(summary.pagados)
        .arg(euroAmount(summary.importePagado));
}

QString pendingSummaryLine(const MonthSummary& summary) {
    return QStringLiteral("Pendientes: %1 · %2")
        .arg(summary.pendientes)
        .arg(euroAmount(summary.importePendiente));
}

QString owedRowText(const QString& rowText, std::int64_t monthsOwed) {
    // Zero or one month leaves the row as it is; 3 turns "García, Ana" into "García, Ana · 3
    // meses".
    if (monthsOwed <= 1) return rowText;
    return rowText + QStringLiteral(" · %1 meses").arg(monthsOwed);
}
