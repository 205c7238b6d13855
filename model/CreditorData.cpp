// SPDX-License-Identifier: Apache-2.0
#include "model/CreditorData.h"

// Writes and reads the creditor record through one key table; the id leaves as decimal text but is
// read as a number.
std::string CreditorData::jsonRepresentation() const {
    return jsonkeys::write<CreditorDataKeys<>::table, CreditorDataForms::body>(*this);
}

std::optional<CreditorData> readCreditorData(simdjson::ondemand::value value) {
    CreditorData data;
    // A failed read may leave the record half filled, so it is dropped whole.
    if (!jsonkeys::read<CreditorDataKeys<>::table, CreditorDataForms::answer>(value, data))
        return std::nullopt;
    return data;
}
