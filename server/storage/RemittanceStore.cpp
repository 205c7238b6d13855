// SPDX-License-Identifier: Apache-2.0
#include "server/storage/RemittanceStore.h"

#include <optional>
#include <string_view>

#include "model/sepa/CollectionDays.h"
#include "server/domain/CalendarMonth.h"
#include "server/storage/CreditorStore.h"
#include "server/storage/MandateStore.h"

namespace {

// The columns of a remittance "r" without its debits, in RemittanceEntry's order.
constexpr std::string_view remittanceColumns =
    "r.id, r.mes, r.anio, r.fecha_cobro, r.debit_count, r.total_cents, r.collected_at,"
    " (SELECT COUNT(*) FROM debits d WHERE d.remittance_id = r.id AND d.returned_at IS NOT NULL)";

// Columns are read by position, so remittanceColumns and these indexes have to change together.
// The state is derived, not stored: a null collected_at reads as "enviada", any other value as
// "cobrada". The centre's id is not among the columns, so idCentro keeps its default.
RemittanceEntry readRemittance(const SqlRow& row) {
    RemittanceEntry remittance;
    remittance.idRemesa = row.integer(0);
    remittance.mes = row.integer(1);
    remittance.anio = row.integer(2);
    remittance.fechaCobro = row.text(3);
    remittance.numeroAdeudos = row.integer(4);
    remittance.total = row.integer(5);
    remittance.estado = row.isNull(6) ? "enviada" : "cobrada";
    remittance.devueltos = row.integer(7);
    return remittance;
}

// Whether a debit of the mandate counts as an earlier one: any not returned for a wrong
// account or mandate.
bool hasCountedDebit(SqlSession& sql, std::int64_t mandateId) {
    // A debit that has not come back has a null motivo, and NOT IN over a null yields null rather
    // than true. Without the IS NULL test such a debit would be missed and the mandate's next one
    // would go out as a first debit again.
    return !sql.query(
                   "SELECT 1 FROM debits WHERE mandate_id = $1"
                   " AND (motivo IS NULL OR motivo NOT IN ('AC01', 'AC04', 'MD01'))",
                   {mandateId})
                .empty();
}

}  // namespace

// Works in two passes: the first sorts the pending clients into included and excluded, the second
// writes the rows. The remittance row needs the count and the total, and the debits need its id,
// so the list must be complete before the first insert. The refusals return before that insert as
// well.
Outcome<RemittanceDraft> RemittanceStore::open(SqlSession& sql, const Ownership& owner,
                                               const RemittanceEntry& request,
                                               std::chrono::local_seconds now) {
    if (auto refused = owner.center(request.idCentro)) {
        return *refused;
    }
    const Outcome<CreditorData> creditor = CreditorStore::get(sql, owner, request.idCentro);
    if (!creditor.ok()) {
        // The centre itself has just passed the owner check, so a missing creditor record is
        // reported as a conflict and not as something unknown. Other refusals pass through
        // unchanged.
        return creditor.error().kind == Refusal::Kind::notFound
                   ? Refusal::conflict("the centre has no creditor data")
                   : creditor.error();
    }
    // Mandates are judged by the calendar day: 2024-03-05 23:59 becomes 2024-03-05. The time is
    // local, so this is the local day, not the UTC one.
    const std::chrono::year_month_day today(std::chrono::floor<std::chrono::days>(now));
    RemittanceDraft draft;
    draft.request = request;
    draft.creditor = creditor.value();
    draft.createdAt = now;
    draft.centreName =
        sql.query("SELECT nombre_centro FROM centres WHERE id = $1", {request.idCentro})
            .front()
            .text(0);

    // The clients pending that month, as the pending list has them.
    const SqlRows clients = sql.query(
        "SELECT c.id, COALESCE(c.fee_cents, 0),"
        " EXISTS (SELECT 1 FROM debits d WHERE d.client_id = c.id"
        " AND d.mes = $2 AND d.anio = $3 AND d.returned_at IS NULL)"
        " FROM clients c WHERE c.centre_id = $1"
        " AND (c.created_month IS NULL OR c.created_month <= $4)"
        " AND NOT EXISTS (SELECT 1 FROM payments p WHERE p.client_id = c.id AND p.mes = $2"
        " AND p.anio = $3 AND p.voided_at IS NULL) ORDER BY c.id",
        {request.idCentro, request.mes, request.anio,
         CalendarMonth{request.mes, request.anio}.key()});
    // The mandate's id travels beside the debit because both the insert and the clearing of the
    // amended mark need it in the second pass.
    struct Included {
        std::int64_t mandateId;
        DraftDebit debit;
    };
    std::vector<Included> included;
    // Each client ends in one of the two lists, and the first test that fails gives the reason. A
    // client with neither a mandate nor a fee is listed as "sin mandato".
    for (const SqlRow& row : clients) {
        const std::int64_t client = row.integer(0);
        const auto exclude = [&](const char* why) { draft.excluded.push_back({client, why}); };
        // A returned debit does not set this flag, so a client whose debit of the month came back
        // can go into a new remittance. A client with a live payment for the month is not among
        // the rows at all and so is not listed as excluded.
        if (row.boolean(2)) {
            exclude("ya en una remesa");
            continue;
        }
        const std::optional<StoredMandate> mandate = MandateStore::currentOf(sql, client, today);
        if (!mandate) {
            exclude("sin mandato");
            continue;
        }
        if (mandate->entry.estado != "activo") {
            // Every state other than "activo" and "anulado" is reported as "mandato caducado", so
            // a state added later would land there too.
            exclude(mandate->entry.estado == "anulado" ? "mandato anulado" : "mandato caducado");
            continue;
        }
        // COALESCE turns a null fee into 0, so a client without a fee and one with a fee of zero
        // are left out by the same test.
        const std::int64_t cents = row.integer(1);
        if (cents <= 0) {
            exclude("sin cuota");
            continue;
        }
        DraftDebit debit;
        debit.idAbonado = client;
        debit.cents = cents;
        debit.titular = mandate->entry.titular;
        debit.iban = mandate->entry.iban;
        debit.referencia = mandate->entry.referencia;
        debit.fechaFirma = mandate->entry.fechaFirma;
        debit.amended = mandate->amended;
        // Asked before the second pass inserts anything, so the new debit cannot count as its own
        // predecessor. A mandate whose single debit was returned as AC04 is first again; had it
        // been returned with a code outside the list, it would be recurring.
        debit.sequence =
            hasCountedDebit(sql, mandate->id) ? SequenceType::recurring : SequenceType::first;
        included.push_back({mandate->id, std::move(debit)});
    }
    // Keeps a remittance without debits from being stored. The reasons gathered in the draft are
    // dropped with it, so the caller gets only the conflict.
    if (included.empty()) {
        return Refusal::conflict("no client of the month can be included");
    }

    // The sum stays in whole cents, so nothing is rounded: fees of 2550 and 3000 give 5550.
    std::int64_t total = 0;
    for (const Included& one : included) total += one.debit.cents;
    // The file column starts empty and file() returns that empty text until keepFile has run.
    // Calling keepFile in the same transaction keeps others from seeing a remittance without its
    // file.
    draft.idRemesa =
        sql.query(
               "INSERT INTO remittances (centre_id, mes, anio, fecha_cobro, debit_count,"
               " total_cents, file, created_at) VALUES ($1, $2, $3, $4, $5, $6, '', $7)"
               " RETURNING id",
               {request.idCentro, request.mes, request.anio, request.fechaCobro,
                static_cast<std::int64_t>(included.size()), total, sepa::dayAndTimeText(now)})
            .front()
            .integer(0);
    for (Included& one : included) {
        DraftDebit& debit = one.debit;
        debit.idAdeudo =
            sql.query(
                   "INSERT INTO debits (remittance_id, client_id, mandate_id, mes, anio, titular,"
                   " importe_cents, sequence, end_to_end_id) VALUES ($1, $2, $3, $4, $5, $6, $7,"
                   " $8, '') RETURNING id",
                   {draft.idRemesa, debit.idAbonado, one.mandateId, request.mes, request.anio,
                    debit.titular, debit.cents, std::string(sequenceTypeCode(debit.sequence))})
                .front()
                .integer(0);
        // The end-to-end id is derived from the debit's own id, which is known only after the
        // insert. The row is therefore written with an empty one and completed here.
        debit.endToEndId = endToEndIdOf(debit.idAdeudo);
        sql.query("UPDATE debits SET end_to_end_id = $2 WHERE id = $1",
                  {debit.idAdeudo, debit.endToEndId});
        // The mark is used up by this debit, so the mandate's next one does not carry the same
        // change again. The debits row does not record it, which leaves the draft as its carrier
        // from here on. A rollback by the caller brings the mark back.
        if (debit.amended) {
            sql.query("UPDATE mandates SET amended = 0 WHERE id = $1", {one.mandateId});
        }
        draft.debits.push_back(std::move(debit));
    }
    return draft;
}

// Takes no owner and checks no rights, so the caller must pass an id it is already entitled to,
// such as the one open has just returned.
void RemittanceStore::keepFile(SqlSession& sql, std::int64_t remittanceId,
                               const std::string& file) {
    sql.query("UPDATE remittances SET file = $2 WHERE id = $1", {remittanceId, file});
}

Outcome<std::vector<RemittanceEntry>> RemittanceStore::listOfCenter(SqlSession& sql,
                                                                    const Ownership& owner,
                                                                    std::int64_t centerId) {
    if (auto refused = owner.center(centerId)) {
        return *refused;
    }
    // Newest first goes by id, that is by the order of insertion, and not by the collection date
    // or the month.
    const SqlRows rows = sql.query("SELECT " + std::string(remittanceColumns) +
                                       " FROM remittances r WHERE r.centre_id = $1"
                                       " ORDER BY r.id DESC",
                                   {centerId});
    std::vector<RemittanceEntry> remittances;
    remittances.reserve(rows.size());
    for (const SqlRow& row : rows) remittances.push_back(readRemittance(row));
    return remittances;
}

Outcome<RemittanceEntry> RemittanceStore::get(SqlSession& sql, const Ownership& owner,
                                              std::int64_t remittanceId) {
    if (const Outcome<std::int64_t> center = owner.remittance(remittanceId); !center.ok()) {
        return center.error();
    }
    // front() takes the row for granted, so the owner check above has to stay ahead of this query.
    RemittanceEntry remittance =
        readRemittance(sql.query("SELECT " + std::string(remittanceColumns) +
                                     " FROM remittances r WHERE r.id = $1",
                                 {remittanceId})
                           .front());
    const bool collected = remittance.estado == "cobrada";
    // The holder's name is the debit's own copy, taken in open, while the reference is read from
    // the mandate through the join. A later change of holder on the mandate does not alter what is
    // listed here.
    const SqlRows debits = sql.query(
        "SELECT d.id, d.client_id, d.titular, d.importe_cents, m.referencia, d.sequence,"
        " d.end_to_end_id, d.returned_at, d.motivo FROM debits d"
        " JOIN mandates m ON m.id = d.mandate_id WHERE d.remittance_id = $1 ORDER BY d.id",
        {remittanceId});
    for (const SqlRow& row : debits) {
        DebitEntry debit;
        debit.idAdeudo = row.integer(0);
        debit.idAbonado = row.integer(1);
        debit.titular = row.text(2);
        debit.importe = row.integer(3);
        debit.referencia = row.text(4);
        debit.secuencia = row.text(5);
        debit.endToEndId = row.text(6);
        const bool returned = !row.isNull(7);
        // A return outweighs the collection. In a collected remittance with one returned debit,
        // that one reads "devuelto" and the others "cobrado"; before the collection the others
        // read "enviado".
        debit.estado = returned ? "devuelto" : collected ? "cobrado" : "enviado";
        if (!row.isNull(8)) debit.motivo = row.text(8);
        remittance.adeudos.push_back(std::move(debit));
    }
    return remittance;
}

Outcome<bool> RemittanceStore::collect(SqlSession& sql, const Ownership& owner,
                                       std::int64_t remittanceId,
                                       std::chrono::year_month_day today) {
    if (const Outcome<std::int64_t> center = owner.remittance(remittanceId); !center.ok()) {
        return center.error();
    }
    const SqlRow head =
        sql.query("SELECT fecha_cobro, collected_at FROM remittances WHERE id = $1", {remittanceId})
            .front();
    // Tested before the date, so a repeated call gets false and not a conflict. This read is a
    // shortcut; between two calls at once the conditional UPDATE below decides.
    if (!head.isNull(1)) return false;
    const std::optional<std::chrono::year_month_day> due = sepa::dayOfText(head.text(0));
    // The collection date itself is allowed: with a due date of 2024-05-10 the call is refused on
    // the 9th and goes through on the 10th.
    if (due && std::chrono::sys_days(today) < std::chrono::sys_days(*due)) {
        return Refusal::conflict("a remittance is collected from its collection date on");
    }
    // Marked first: of two collections at once, the second waits on the row and finds it done.
    if (sql.query("UPDATE remittances SET collected_at = CAST(CURRENT_TIMESTAMP AS TEXT)"
                  " WHERE id = $1 AND collected_at IS NULL RETURNING id",
                  {remittanceId})
            .empty()) {
        return false;
    }
    // A debit that came back before the collection gets no payment, so its client's month stays
    // unpaid.
    const SqlRows debits = sql.query(
        "SELECT id, client_id, mes, anio, importe_cents FROM debits"
        " WHERE remittance_id = $1 AND returned_at IS NULL ORDER BY id",
        {remittanceId});
    for (const SqlRow& debit : debits) {
        // The unique key of client and month among the live payments leaves out a month paid
        // by hand meanwhile.
        const SqlRows paid = sql.query(
            "INSERT INTO payments (client_id, mes, anio, importe_cents) VALUES ($1, $2, $3, $4)"
            " ON CONFLICT DO NOTHING RETURNING id",
            {debit.integer(1), debit.integer(2), debit.integer(3), debit.integer(4)});
        // No id comes back when the month already had a live payment. The debit then keeps a null
        // payment_id, and a later returnDebit leaves the payment made by hand alone.
        if (paid.empty()) continue;
        sql.query("UPDATE debits SET payment_id = $2 WHERE id = $1",
                  {debit.integer(0), paid.front().integer(0)});
    }
    return true;
}

// A single conditional UPDATE marks the debit and hands back its mandate and payment, so no other
// return can slip in between a check and the change.
Outcome<Done> RemittanceStore::returnDebit(SqlSession& sql, const Ownership& owner,
                                           std::int64_t debitId, const sepa::ReturnReason& reason) {
    if (const Outcome<std::int64_t> center = owner.debit(debitId); !center.ok()) {
        return center.error();
    }
    // Of two returns at once, the second waits on the row and finds it returned.
    const SqlRows returned = sql.query(
        "UPDATE debits SET returned_at = CAST(CURRENT_TIMESTAMP AS TEXT), motivo = $2"
        " WHERE id = $1 AND returned_at IS NULL RETURNING mandate_id, payment_id",
        {debitId, std::string(reason.code)});
    if (returned.empty()) {
        return Refusal::conflict("the debit was returned already");
    }
    const SqlRow& debit = returned.front();
    // The link is null when the remittance was not collected yet or the month had been paid
    // otherwise, and then there is no payment to undo. Voiding matters to open, which skips voided
    // payments and returned debits and so finds the client pending again.
    if (!debit.isNull(1)) {
        sql.query(
            "UPDATE payments SET voided_at = CURRENT_TIMESTAMP, void_reason = $2"
            " WHERE id = $1 AND voided_at IS NULL",
            {debit.integer(1), std::string(reason.code)});
    }
    if (reason.endsMandate) {
        MandateStore::endFor(sql, debit.integer(0), reason.code);
    }
    return Done{};
}

Outcome<std::string> RemittanceStore::file(SqlSession& sql, const Ownership& owner,
                                           std::int64_t remittanceId) {
    if (const Outcome<std::int64_t> center = owner.remittance(remittanceId); !center.ok()) {
        return center.error();
    }
    return sql.query("SELECT file FROM remittances WHERE id = $1", {remittanceId}).front().text(0);
}
