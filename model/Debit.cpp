// SPDX-License-Identifier: Apache-2.0
#include "model/Debit.h"

// Reads a debit whole or not at all, and writes the body of a return from the same key table.
std::optional<Debit> readDebit(simdjson::ondemand::value value) {
    Debit debit;
    if (!jsonkeys::read<DebitKeys<>::table, DebitForms::answer>(value, debit)) return std::nullopt;
    return debit;
}

std::string debitReturnBody(const std::string& reasonCode) {
    Debit debit;
    debit.motivo = reasonCode;
    // Only motivo belongs to this form, so the other members' defaults stay out of the body.
    return jsonkeys::write<DebitKeys<>::table, DebitForms::returnBody>(debit);
}
