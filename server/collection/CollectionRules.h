// SPDX-License-Identifier: Apache-2.0
#pragma once
// What the direct-debit records must hold before they are kept: check digits right, texts the
// bank's file can carry, identifiers of the SEPA set, collection dates the scheme allows. Each
// check gives the record normalised (IBANs and codes without spaces, upper case) or the 400
// refusal naming the member.

#include <chrono>
#include <cstddef>
#include <optional>

#include "model/CreditorData.h"
#include "server/collection/Mandate.h"
#include "server/domain/Outcome.h"

// The longest account holder's name, that of the file's Nm elements.
inline constexpr std::size_t holderNameLimit = 70;

Outcome<CreditorData> checkedCreditorData(CreditorData data);

// The reference may be empty (a new one is made); the signature date is a day already checked.
Outcome<MandateEntry> checkedMandate(MandateEntry mandate);

// A collection date must be a TARGET business day, at least two of them after today.
std::optional<Refusal> refusedCollectionDate(std::chrono::year_month_day date,
                                             std::chrono::year_month_day today);

// A mandate lapses after 36 months without a debit: since its last debit, or its signature when
// it has none.
bool hasLapsed(std::chrono::year_month_day lastUse, std::chrono::year_month_day today);
