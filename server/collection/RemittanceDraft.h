// SPDX-License-Identifier: Apache-2.0
#pragma once
// A remittance as it is being made: its debits kept, its file not yet written. The file is made
// from it once, and kept.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "model/CreditorData.h"
#include "server/collection/Remittance.h"
#include "server/collection/RemittanceFile.h"

struct DraftDebit {
    std::int64_t idAdeudo = 0;
    std::int64_t idAbonado = 0;
    std::string endToEndId;  // "ADEUDO-<idAdeudo>": the bank quotes it in a return
    std::int64_t cents = 0;
    std::string titular;
    std::string iban;
    std::string referencia;
    std::string fechaFirma;  // "yyyy-MM-dd"
    bool amended = false;
    SequenceType sequence = SequenceType::first;
};

struct RemittanceDraft {
    std::int64_t idRemesa = 0;
    RemittanceEntry request;  // the order's members
    CreditorData creditor;
    std::string centreName;
    std::chrono::local_seconds createdAt{};
    std::vector<DraftDebit> debits;  // in the clients' order
    std::vector<ExcludedClient> excluded;
};

// "ADEUDO-31" for debit 31.
std::string endToEndIdOf(std::int64_t debitId);

// What the file is written from: message "REMESA-<idRemesa>", every debit on the collection
// date with the month's text ("Cuota enero 2027 <centre>").
RemittanceInput remittanceFileInput(const RemittanceDraft& draft);

// The answer of the remittance's creation, with the clients left out.
RemittanceEntry createdRemittance(const RemittanceDraft& draft);
