// SPDX-License-Identifier: Apache-2.0
#include "server/Access.h"

#include <string>

// The query yields the resource's centre and that centre's manager. The owner's own requests
// cost this one query, since a centre's manager always exists; only a refusal looks further,
// to tell an unknown acting user (forbidden) from a missing resource (not found). Another
// manager's resource answers exactly as a missing one, so that nobody learns which ids exist.
Outcome<std::int64_t> Access::owned(std::string_view query, std::int64_t id,
                                    const char* what) const {
    const SqlRows rows = sql_.query(query, {id});
    if (!rows.empty() && rows.front().integer(1) == actorId_) {
        return rows.front().integer(0);
    }
    if (const Outcome<std::int64_t> known = actor(); !known.ok()) {
        return known.error();
    }
    return Refusal::notFound(std::string("no such ") + what);
}

Outcome<std::int64_t> Access::actor() const {
    if (sql_.query("SELECT 1 FROM users WHERE id = $1", {actorId_}).empty()) {
        return Refusal::forbidden("unknown user");
    }
    return actorId_;
}

std::optional<Refusal> Access::center(std::int64_t centerId) const {
    const Outcome<std::int64_t> found =
        owned("SELECT id, manager_id FROM centres WHERE id = $1", centerId, "centre");
    return found.ok() ? std::nullopt : std::optional<Refusal>(found.error());
}

Outcome<std::int64_t> Access::client(std::int64_t clientId) const {
    return owned(
        "SELECT c.centre_id, ce.manager_id FROM clients c"
        " JOIN centres ce ON ce.id = c.centre_id WHERE c.id = $1",
        clientId, "client");
}

Outcome<std::int64_t> Access::equipment(std::int64_t equipmentId) const {
    return owned(
        "SELECT e.centre_id, ce.manager_id FROM equipment e"
        " JOIN centres ce ON ce.id = e.centre_id WHERE e.id = $1",
        equipmentId, "equipment item");
}

Outcome<std::int64_t> Access::reservation(std::int64_t reservationId) const {
    return owned(
        "SELECT e.centre_id, ce.manager_id FROM reservations r"
        " JOIN equipment e ON e.id = r.equipment_id"
        " JOIN centres ce ON ce.id = e.centre_id WHERE r.id = $1",
        reservationId, "reservation");
}

Outcome<std::int64_t> Access::livePayment(std::int64_t paymentId) const {
    return owned(
        "SELECT c.centre_id, ce.manager_id FROM payments p"
        " JOIN clients c ON c.id = p.client_id"
        " JOIN centres ce ON ce.id = c.centre_id"
        " WHERE p.id = $1 AND p.voided_at IS NULL",
        paymentId, "payment");
}

Outcome<std::int64_t> Access::remittance(std::int64_t remittanceId) const {
    return owned(
        "SELECT r.centre_id, ce.manager_id FROM remittances r"
        " JOIN centres ce ON ce.id = r.centre_id WHERE r.id = $1",
        remittanceId, "remittance");
}

Outcome<std::int64_t> Access::debit(std::int64_t debitId) const {
    return owned(
        "SELECT r.centre_id, ce.manager_id FROM debits d"
        " JOIN remittances r ON r.id = d.remittance_id"
        " JOIN centres ce ON ce.id = r.centre_id WHERE d.id = $1",
        debitId, "debit");
}
