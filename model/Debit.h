// SPDX-License-Identifier: Apache-2.0
#pragma once
// One debit of a remittance: one client's fee of the month, collected from the mandate's account.

#include <cstdint>
#include <optional>
#include <string>

#include <simdjson.h>

#include "model/CollectionValues.h"
#include "model/JsonKeys.h"

struct Debit {
    std::int64_t idAdeudo = 0;
    std::int64_t idAbonado = 0;
    std::string titular;
    std::int64_t importe = 0;  // cents
    std::string referencia;    // the mandate's
    std::string secuencia;     // "FRST" or "RCUR"
    std::string endToEndId;
    std::string estado;                 // "enviado", "cobrado" or "devuelto"
    std::optional<std::string> motivo;  // the return reason of a returned one
};

// A remittance's debit: every member present ("motivo" may be null).
std::optional<Debit> readDebit(simdjson::ondemand::value value);

// The body of a return: {"motivo": "AM04"}.
std::string debitReturnBody(const std::string& reasonCode);

struct DebitForms {
    enum : jsonkeys::Forms { answer = 1, returnBody = 2 };
};

// clang-format off
template <class R = Debit>
struct DebitKeys : DebitForms {
    static constexpr auto table = jsonkeys::table(
        jsonkeys::key("idAdeudo", &R::idAdeudo, answer),
        jsonkeys::key("idAbonado", &R::idAbonado, answer),
        jsonkeys::key("titular", &R::titular, answer),
        jsonkeys::key<jsonkeys::EuroCents>("importe", &R::importe, answer),
        jsonkeys::key("referencia", &R::referencia, answer),
        jsonkeys::key("secuencia", &R::secuencia, answer),
        jsonkeys::key("endToEndId", &R::endToEndId, answer),
        jsonkeys::key("estado", &R::estado, answer),
        jsonkeys::key<jsonkeys::NullableText>("motivo", &R::motivo, answer | returnBody));
};
// clang-format on
