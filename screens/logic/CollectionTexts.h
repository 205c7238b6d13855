// SPDX-License-Identifier: Apache-2.0
#pragma once
// The texts of the direct-debit screens: days, remittance rows, debit states, the file's name
// and what a saved remittance says.

#include <chrono>
#include <cstdint>
#include <string>

#include "model/Debit.h"
#include "model/Payment.h"
#include "model/Remittance.h"
#include "platform/DateText.h"

// The calendar day of a point in time on the device's clock, and the start of a day.
std::chrono::year_month_day dayOf(Date date);
Date startOf(std::chrono::year_month_day day);

// "1/2/2027": day and month without leading zeros.
std::string shortDayText(std::chrono::year_month_day day);

// The first collection day to offer on `today`: the first TARGET business day at least two
// business days ahead.
std::chrono::year_month_day defaultCollectionDay(std::chrono::year_month_day today);

// "Enero 2027 · cobro 1/2/2027" and "23 recibos · 1.035,00 € · Enviada" (with
// " · 2 devueltos" when some were returned).
std::string remittanceRowText(const Remittance& remittance);
std::string remittanceRowDetail(const Remittance& remittance);

// "Enviado", "Cobrado", or "Devuelto: Saldo insuficiente" (the reason in words; its code when
// unknown).
std::string debitStateText(const Debit& debit);

// What a row of the payments of a month adds about direct debit: " · domiciliación" for a
// payment collected by debit, " · en remesa 1/2/2027" for a pending one in a remittance, else
// nothing.
std::string paymentRowNote(const Payment& payment);

// "remesa-2027-01.xml"
std::string remittanceFileName(std::int64_t month, std::int64_t year);

// "Remesa de 23 recibos, 1.035,00 €, guardada en /home/ana/Documentos/remesa-2027-01.xml"
std::string remittanceSavedMessage(const Remittance& made, const std::string& path);

// The texts of a refused order: the day (400), no creditor data or nobody to include (409).
std::string remittanceRefusalText(int status);
