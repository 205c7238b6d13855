// SPDX-License-Identifier: Apache-2.0
#pragma once
// Who may touch what: the acting user (the idUsuario header) must exist and may only read or
// change the centre it manages and what belongs to that centre. Each check runs inside the
// operation's transaction; a missing resource and another manager's are both 404, alike.

#include <cstdint>
#include <optional>

#include "server/domain/Outcome.h"
#include "server/storage/Database.h"

namespace Access {

// 403 when no user has that id.
std::optional<ApiError> actor(SqlSession& sql, std::int64_t actorId);

// The acting user and its right over the centre.
std::optional<ApiError> centre(SqlSession& sql, std::int64_t actorId, std::int64_t centreId);

// The acting user and its right over the client; gives the client's centre.
Outcome<std::int64_t> client(SqlSession& sql, std::int64_t actorId, std::int64_t clientId);

// The acting user and its right over the equipment item; gives the item's centre.
Outcome<std::int64_t> equipment(SqlSession& sql, std::int64_t actorId, std::int64_t equipmentId);

// The acting user and its right over the reservation; gives the reservation's centre.
Outcome<std::int64_t> reservation(SqlSession& sql, std::int64_t actorId,
                                  std::int64_t reservationId);

// The acting user and its right over the payment, which must not be voided; gives the
// payment's centre.
Outcome<std::int64_t> livePayment(SqlSession& sql, std::int64_t actorId, std::int64_t paymentId);

}  // namespace Access
