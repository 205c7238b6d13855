// SPDX-License-Identifier: Apache-2.0
#include "server/storage/MandateStore.h"

#include <string>

#include "model/sepa/CollectionDays.h"
#include "server/collection/CollectionRules.h"

namespace {

// Keeps each client's mandates as rows of which the one with the highest id is current, and works
// out its state on reading instead of storing it. save() asks the owner for the client's centre,
// reads the current mandate through currentOf(), then either updates that row or lets addFirst()
// insert another. cancel() and endFor() only stamp the end of a row, so older mandates and their
// references stay. The checks and the writes that rest on them use the same session, and so belong
// to the caller's transaction.
bool referenceTaken(SqlSession& sql, std::int64_t centerId, const std::string& reference) {
    return !sql.query("SELECT 1 FROM mandates WHERE centre_id = $1 AND referencia = $2",
                      {centerId, reference})
                .empty();
}

// "MANDATO-41-1" for the client's first mandate, the first number not taken in the centre.
std::string newReference(SqlSession& sql, std::int64_t centerId, std::int64_t clientId) {
    // The count includes ended mandates, so a client 41 with two earlier ones starts at
    // "MANDATO-41-3". The loop is still needed because a reference given by hand may already have
    // that text, and then 4 is tried.
    std::int64_t number =
        sql.query("SELECT COUNT(*) FROM mandates WHERE client_id = $1", {clientId})
            .front()
            .integer(0) +
        1;
    std::string reference;
    do {
        reference = "MANDATO-" + std::to_string(clientId) + "-" + std::to_string(number++);
    } while (referenceTaken(sql, centerId, reference));
    return reference;
}

std::optional<std::string> optionalText(const SqlRow& row, std::size_t column) {
    if (row.isNull(column)) return std::nullopt;
    return row.text(column);
}

}  // namespace

// Reads the newest mandate, ended or not, together with the latest collection date among its
// debits. That date is NULL while it has no debits, and returned debits count too, as the subquery
// does not filter them out.
std::optional<StoredMandate> MandateStore::currentOf(SqlSession& sql, std::int64_t clientId,
                                                     std::chrono::year_month_day today) {
    const SqlRows rows = sql.query(
        "SELECT m.id, m.titular, m.iban, m.referencia, m.fecha_firma, m.amended, m.ended_at,"
        " m.motivo, (SELECT MAX(r.fecha_cobro) FROM debits d"
        " JOIN remittances r ON r.id = d.remittance_id WHERE d.mandate_id = m.id)"
        " FROM mandates m WHERE m.client_id = $1 ORDER BY m.id DESC LIMIT 1",
        {clientId});
    if (rows.empty()) return std::nullopt;
    const SqlRow& row = rows.front();
    StoredMandate stored;
    stored.id = row.integer(0);
    MandateEntry& entry = stored.entry;
    entry.idAbonado = clientId;
    entry.titular = row.text(1);
    entry.iban = row.text(2);
    entry.referencia = row.text(3);
    entry.fechaFirma = row.text(4);
    stored.amended = row.boolean(5);
    const bool ended = !row.isNull(6);
    entry.motivo = optionalText(row, 7);
    entry.ultimoAdeudo = optionalText(row, 8);
    // The last debit's date wins over the signature: signed 2021-01-10 and last collected
    // 2024-05-02 gives 2024-05-02. A text that is not a day counts as used today.
    const auto lastUse = sepa::dayOfText(entry.ultimoAdeudo.value_or(entry.fechaFirma));
    stored.lastUse = lastUse.value_or(today);
    // An end that was recorded comes before lapsing, so a cancelled mandate stays "anulado"
    // however old its last use is.
    entry.estado = ended ? "anulado" : hasLapsed(stored.lastUse, today) ? "caducado" : "activo";
    return stored;
}

Outcome<MandateEntry> MandateStore::save(SqlSession& sql, const Ownership& owner,
                                         const MandateEntry& mandate,
                                         std::chrono::year_month_day today) {
    const Outcome<std::int64_t> center = owner.client(mandate.idAbonado);
    if (!center.ok()) {
        return center.error();
    }
    const std::int64_t centerId = center.value();
    const std::optional<StoredMandate> stored = currentOf(sql, mandate.idAbonado, today);
    // Only an active mandate is changed in place. With none, or with one that is "anulado" or
    // "caducado", a new row is inserted and the old one is left as it was.
    if (stored && stored->entry.estado == "activo") {
        const MandateEntry& kept = stored->entry;
        const bool debited = kept.ultimoAdeudo.has_value();
        const std::string reference =
            mandate.referencia.empty() ? kept.referencia : mandate.referencia;
        // The lookup runs only for a changed reference, because an unchanged one would find this
        // mandate's own row and be refused as a conflict.
        if (reference != kept.referencia) {
            if (debited) {
                return Refusal::conflict("a mandate with debits keeps its reference");
            }
            if (referenceTaken(sql, centerId, reference)) {
                return Refusal::conflict("another mandate of the centre has that reference");
            }
        }
        // The mark is sticky: once set, a later save keeps it even if the IBAN goes back to the
        // earlier one. Before the first debit a new IBAN does not set it.
        const bool amended = stored->amended || (debited && mandate.iban != kept.iban);
        sql.query(
            "UPDATE mandates SET titular = $2, iban = $3, referencia = $4, fecha_firma = $5,"
            " amended = $6 WHERE id = $1",
            {stored->id, mandate.titular, mandate.iban, reference, mandate.fechaFirma,
             std::int64_t{amended}});
    } else if (auto refused = addFirst(sql, centerId, mandate)) {
        return *refused;
    }
    // Read again so that the answer carries a generated reference and the state worked out from
    // the new dates. A row is there, since one of the branches above has just written it.
    return currentOf(sql, mandate.idAbonado, today)->entry;
}

// An empty result means the mandate was inserted. No rights are asked here, so the caller must
// have done it, as save() does through owner.client().
std::optional<Refusal> MandateStore::addFirst(SqlSession& sql, std::int64_t centerId,
                                              const MandateEntry& mandate) {
    std::string reference = mandate.referencia;
    if (reference.empty()) {
        reference = newReference(sql, centerId, mandate.idAbonado);
    } else if (referenceTaken(sql, centerId, reference)) {
        return Refusal::conflict("another mandate of the centre has that reference");
    }
    sql.query(
        "INSERT INTO mandates (client_id, centre_id, titular, iban, referencia, fecha_firma,"
        " amended) VALUES ($1, $2, $3, $4, $5, $6, 0)",
        {mandate.idAbonado, centerId, mandate.titular, mandate.iban, reference,
         mandate.fechaFirma});
    return std::nullopt;
}

// The rights are asked before the mandate is read, so a refusal from the owner comes back before
// "the client has no mandate" can.
Outcome<MandateEntry> MandateStore::get(SqlSession& sql, const Ownership& owner,
                                        std::int64_t clientId, std::chrono::year_month_day today) {
    if (const Outcome<std::int64_t> center = owner.client(clientId); !center.ok()) {
        return center.error();
    }
    std::optional<StoredMandate> stored = currentOf(sql, clientId, today);
    if (!stored) {
        return Refusal::notFound("the client has no mandate");
    }
    return std::move(stored->entry);
}

Outcome<Done> MandateStore::cancel(SqlSession& sql, const Ownership& owner, std::int64_t clientId) {
    if (const Outcome<std::int64_t> center = owner.client(clientId); !center.ok()) {
        return center.error();
    }
    const SqlRows rows = sql.query(
        "SELECT id FROM mandates WHERE client_id = $1 ORDER BY id DESC LIMIT 1", {clientId});
    if (rows.empty()) {
        return Refusal::notFound("the client has no mandate");
    }
    // The condition on ended_at keeps the first end: cancelling twice changes nothing and still
    // answers Done. A lapsed mandate has no end recorded, so it can be cancelled and then reads as
    // "anulado".
    sql.query(
        "UPDATE mandates SET ended_at = CAST(CURRENT_TIMESTAMP AS TEXT) WHERE id = $1 AND ended_at "
        "IS NULL",
        {rows.front().integer(0)});
    return Done{};
}

// Unlike cancel(), this takes the mandate's own id, which need not be the current one, and records
// a reason. A mandate that has ended keeps both its time and its reason.
void MandateStore::endFor(SqlSession& sql, std::int64_t mandateId, std::string_view reason) {
    sql.query(
        "UPDATE mandates SET ended_at = CAST(CURRENT_TIMESTAMP AS TEXT), motivo = $2"
        " WHERE id = $1 AND ended_at IS NULL",
        {mandateId, std::string(reason)});
}

// Ended mandates are included, in line with referenceTaken(), which also treats their references
// as in use. No order is promised.
std::vector<std::string> MandateStore::referencesOf(SqlSession& sql, std::int64_t centerId) {
    std::vector<std::string> references;
    for (const SqlRow& row :
         sql.query("SELECT referencia FROM mandates WHERE centre_id = $1", {centerId})) {
        references.push_back(row.text(0));
    }
    return references;
}
