// SPDX-License-Identifier: Apache-2.0
#include "server/Access.h"

#include <string_view>

namespace {

// The query yields the resource's centre and that centre's manager. The owner's own requests
// cost this one query, since a centre's manager always exists; only a refusal looks further,
// to tell an unknown acting user (403) from a missing resource (404). Another manager's
// resource answers exactly as a missing one, so that nobody learns which ids exist.
Outcome<std::int64_t> owned(SqlSession& sql, std::int64_t actorId, std::string_view query,
                            std::int64_t id, const char* what) {
    const SqlRows rows = sql.query(query, {id});
    if (!rows.empty() && rows.front().integer(1) == actorId) {
        return rows.front().integer(0);
    }
    if (auto refused = Access::actor(sql, actorId)) {
        return *refused;
    }
    return Refusal::notFound(std::string("no such ") + what);
}

}  // namespace

namespace Access {

std::optional<ApiError> actor(SqlSession& sql, std::int64_t actorId) {
    if (sql.query("SELECT 1 FROM users WHERE id = $1", {actorId}).empty()) {
        return Refusal::forbidden("unknown user");
    }
    return std::nullopt;
}

std::optional<ApiError> centre(SqlSession& sql, std::int64_t actorId, std::int64_t centreId) {
    const Outcome<std::int64_t> found =
        owned(sql, actorId, "SELECT id, manager_id FROM centres WHERE id = $1", centreId, "centre");
    return found.ok() ? std::nullopt : std::optional<ApiError>(found.error());
}

Outcome<std::int64_t> client(SqlSession& sql, std::int64_t actorId, std::int64_t clientId) {
    return owned(sql, actorId,
                 "SELECT c.centre_id, ce.manager_id FROM clients c"
                 " JOIN centres ce ON ce.id = c.centre_id WHERE c.id = $1",
                 clientId, "client");
}

Outcome<std::int64_t> equipment(SqlSession& sql, std::int64_t actorId, std::int64_t equipmentId) {
    return owned(sql, actorId,
                 "SELECT e.centre_id, ce.manager_id FROM equipment e"
                 " JOIN centres ce ON ce.id = e.centre_id WHERE e.id = $1",
                 equipmentId, "equipment item");
}

Outcome<std::int64_t> reservation(SqlSession& sql, std::int64_t actorId,
                                  std::int64_t reservationId) {
    return owned(sql, actorId,
                 "SELECT e.centre_id, ce.manager_id FROM reservations r"
                 " JOIN equipment e ON e.id = r.equipment_id"
                 " JOIN centres ce ON ce.id = e.centre_id WHERE r.id = $1",
                 reservationId, "reservation");
}

Outcome<std::int64_t> livePayment(SqlSession& sql, std::int64_t actorId, std::int64_t paymentId) {
    return owned(sql, actorId,
                 "SELECT c.centre_id, ce.manager_id FROM payments p"
                 " JOIN clients c ON c.id = p.client_id"
                 " JOIN centres ce ON ce.id = c.centre_id"
                 " WHERE p.id = $1 AND p.voided_at IS NULL",
                 paymentId, "payment");
}

}  // namespace Access
