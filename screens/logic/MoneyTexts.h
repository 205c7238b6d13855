// SPDX-License-Identifier: Apache-2.0
#pragma once
// The texts of the payments screen that speak of money and months: amounts in euros as Spain
// writes them (UTF-8), the month's summary lines and a client's months owed.

#include "model/MonthMoney.h"

#include <cstdint>
#include <string>

// "1.035,00": an amount as Spain writes it in a field, two decimals, grouping also four-digit
// amounts (ICU's es_ES number format).
std::string decimalAmount(double amount);
// "1.035,00 €": the same with the euro sign after an ordinary space, as lists and details show it.
std::string euroAmount(double amount);
// The same of an amount in cents, written exactly: 4550 -> "45,50 €".
std::string euroCents(std::int64_t cents);

// "Pagados: 23 · 1.035,00 €"
std::string paidSummaryLine(const MonthSummary& summary);
// "Pendientes: 17 · 765,00 €"
std::string pendingSummaryLine(const MonthSummary& summary);

// The row of a pending client: the row text alone while it owes one month at most, then
// " · N meses" ("Pérez García, Ana · 3 meses").
std::string owedRowText(const std::string& rowText, std::int64_t monthsOwed);
