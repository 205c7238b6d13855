// SPDX-License-Identifier: Apache-2.0
#pragma once
// A remittance: the debits of one month of a centre's fees sent to the bank in one file, and
// each debit as it went and as it came back.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct DebitEntry {
    std::int64_t idAdeudo = 0;
    std::int64_t idAbonado = 0;
    std::string titular;
    std::int64_t importe = 0;  // cents
    std::string referencia;    // the mandate's
    std::string secuencia;     // "FRST" or "RCUR"
    std::string endToEndId;
    std::string estado;                 // "enviado", "cobrado" or "devuelto"
    std::optional<std::string> motivo;  // the return reason
};

// A client of the month left out of a new remittance, and why: "sin mandato", "mandato anulado",
// "mandato caducado", "ya en una remesa" or "sin cuota".
struct ExcludedClient {
    std::int64_t idAbonado = 0;
    std::string motivo;
};

// As the application's Remittance (model/Remittance.h), whose key tables read and write it: the
// order to make one (centre, month, year, collection date), the answer to it, an element of the
// centre's list, and the whole remittance with its debits.
struct RemittanceEntry {
    std::int64_t idCentro = 0;  // only in the order
    std::int64_t idRemesa = 0;
    std::int64_t mes = 0;
    std::int64_t anio = 0;
    std::string fechaCobro;  // "yyyy-MM-dd", a TARGET business day
    std::int64_t numeroAdeudos = 0;
    std::int64_t total = 0;                 // cents
    std::vector<ExcludedClient> excluidos;  // only in the answer to the order, in clients' order
    std::string estado;                     // "enviada" or "cobrada"
    std::int64_t devueltos = 0;
    std::vector<DebitEntry> adeudos;  // filled only where the answer lists them
};

// A return as its body gives it, the debit being the path's: the bank's reason code.
struct DebitReturn {
    std::string motivo;
};
