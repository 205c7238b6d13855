// SPDX-License-Identifier: Apache-2.0
#pragma once
// A client's direct-debit mandate: the authorisation the client signed for the centre to debit
// an account. A client has at most one current mandate; one that ended is kept as it ended.

#include <cstdint>
#include <optional>
#include <string>

// Named as the application's Mandate (model/Mandate.h), whose key table reads and writes it; the
// days kept as the texts they were sent as.
struct MandateEntry {
    std::int64_t idAbonado = 0;
    std::string titular;                // the account holder
    std::string iban;                   // kept normalised, without spaces
    std::string referencia;             // unique in the centre; empty in a body asks for a new one
    std::string fechaFirma;             // "yyyy-MM-dd"
    std::string estado;                 // "activo", "anulado" or "caducado"; answers only
    std::optional<std::string> motivo;  // the return reason that ended it, if one did
    std::optional<std::string> ultimoAdeudo;  // the collection date of its last debit
};
