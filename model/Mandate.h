// SPDX-License-Identifier: Apache-2.0
#pragma once
// A client's direct-debit mandate: who holds the account, the account, the reference the centre
// gave it, the day it was signed and whether it can still be used.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include <simdjson.h>

#include "model/CollectionValues.h"
#include "model/JsonKeys.h"

struct Mandate {
    std::int64_t idAbonado = 0;
    std::string titular;
    std::string iban;        // normalised
    std::string referencia;  // empty in a body: the backend then gives one
    std::chrono::year_month_day fechaFirma{};
    std::string estado;                       // "activo", "anulado" or "caducado"
    std::optional<std::string> motivo;        // the return reason that ended it, if one did
    std::optional<std::string> ultimoAdeudo;  // the day of its last debit, if any

    bool active() const { return estado == "activo"; }

    // The saving body: client, holder, account, reference and day of signature, the client's id
    // as a decimal text.
    std::string jsonRepresentation() const;
};

// The stored mandate: every member present ("motivo" and "ultimoAdeudo" may be null).
std::optional<Mandate> readMandate(simdjson::ondemand::value value);

struct MandateForms {
    enum : jsonkeys::Forms { body = 1, answer = 2 };
};

// clang-format off
template <class R = Mandate>
struct MandateKeys : MandateForms {
    static constexpr auto table = jsonkeys::table(
        jsonkeys::key<jsonkeys::DecimalText>("idAbonado", &R::idAbonado, body | answer),
        jsonkeys::key("titular", &R::titular, body | answer),
        jsonkeys::key("iban", &R::iban, body | answer),
        jsonkeys::key("referencia", &R::referencia, body | answer),
        jsonkeys::key<jsonkeys::IsoDay>("fechaFirma", &R::fechaFirma, body | answer),
        jsonkeys::key("estado", &R::estado, answer),
        jsonkeys::key<jsonkeys::NullableText>("motivo", &R::motivo, answer),
        jsonkeys::key<jsonkeys::NullableText>("ultimoAdeudo", &R::ultimoAdeudo, answer));
};
// clang-format on
