// SPDX-License-Identifier: Apache-2.0
#include "server/collection/RemittanceDraft.h"

#include "model/sepa/CollectionDays.h"
#include "model/sepa/MonthlyFeeText.h"

// Turns a remittance draft into two results: the input that the XML writer takes and the answer to
// the order that made it. Both are built from the same unchanged draft, so the count and total in
// the answer match the debits handed to the file. Nothing is refused here; wrong values pass
// through to the checks of writeRemittanceFile.
std::string endToEndIdOf(std::int64_t debitId) { return "ADEUDO-" + std::to_string(debitId); }

RemittanceInput remittanceFileInput(const RemittanceDraft& draft) {
    RemittanceInput input;
    input.creditor = {draft.creditor.titular, draft.creditor.identificadorAcreedor,
                      draft.creditor.iban, draft.creditor.bic};
    input.messageId = "REMESA-" + std::to_string(draft.idRemesa);
    input.createdAt = draft.createdAt;
    const auto collection = sepa::dayOfText(draft.request.fechaCobro);
    const std::string text =
        sepa::monthlyFeeText(static_cast<int>(draft.request.mes),
                             static_cast<int>(draft.request.anio), draft.centreName);
    for (const DraftDebit& debit : draft.debits) {
        RemittanceDebit written;
        written.endToEndId = debit.endToEndId;
        written.cents = debit.cents;
        written.mandateId = debit.referencia;
        // A text that is no date becomes a date with month 0, which is not ok(), so the writer
        // refuses the debit instead of writing a made-up day.
        written.signatureDate =
            sepa::dayOfText(debit.fechaFirma).value_or(std::chrono::year_month_day{});
        written.amended = debit.amended;
        written.debtorName = debit.titular;
        written.debtorIban = debit.iban;
        written.sequence = debit.sequence;
        written.collectionDate = collection.value_or(std::chrono::year_month_day{});
        written.remittanceText = text;
        input.debits.push_back(std::move(written));
    }
    return input;
}

// The debits appear only as a count and a sum; their list and the centre stay at their defaults.
RemittanceEntry createdRemittance(const RemittanceDraft& draft) {
    RemittanceEntry remittance;
    remittance.idRemesa = draft.idRemesa;
    remittance.mes = draft.request.mes;
    remittance.anio = draft.request.anio;
    remittance.fechaCobro = draft.request.fechaCobro;
    remittance.numeroAdeudos = static_cast<std::int64_t>(draft.debits.size());
    for (const DraftDebit& debit : draft.debits) remittance.total += debit.cents;
    remittance.estado = "enviada";
    remittance.excluidos = draft.excluded;
    return remittance;
}
