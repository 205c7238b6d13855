// SPDX-License-Identifier: Apache-2.0
#pragma once
// The centre as the creditor of its direct debits: the account holder's name, the creditor
// identifier the scheme gave it, the account the debits are paid into and its bank's BIC (empty
// when not known).

#include <cstdint>
#include <optional>
#include <string>

#include <simdjson.h>

#include "model/JsonKeys.h"

struct CreditorData {
    std::int64_t idCentro = 0;
    std::string titular;
    std::string identificadorAcreedor;  // normalised: no spaces, upper case
    std::string iban;                   // normalised
    std::string bic;                    // normalised; empty when not known

    // The saving body: every member, the centre's id as a decimal text.
    std::string jsonRepresentation() const;
};

// The saved form: every member present, the centre's id a number.
std::optional<CreditorData> readCreditorData(simdjson::ondemand::value value);

struct CreditorDataForms {
    enum : jsonkeys::Forms { body = 1, answer = 2 };
};

// clang-format off
template <class R = CreditorData>
struct CreditorDataKeys : CreditorDataForms {
    static constexpr auto table = jsonkeys::table(
        jsonkeys::key<jsonkeys::DecimalText>("idCentro", &R::idCentro, body | answer),
        jsonkeys::key("titular", &R::titular, body | answer),
        jsonkeys::key("identificadorAcreedor", &R::identificadorAcreedor, body | answer),
        jsonkeys::key("iban", &R::iban, body | answer),
        jsonkeys::key("bic", &R::bic, body | answer));
};
// clang-format on
