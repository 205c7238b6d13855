// SPDX-License-Identifier: Apache-2.0
#pragma once
// Who may touch what: the acting user (the idUsuario header) must exist and may only read or
// change the centre it manages and what belongs to that centre. An Access asks the database in
// the session of the operation's transaction; a missing resource and another manager's are
// both "not found", alike.

#include <cstdint>
#include <optional>
#include <string_view>

#include "server/domain/Outcome.h"
#include "server/storage/Database.h"
#include "server/storage/Ownership.h"

class Access final : public Ownership {
public:
    Access(SqlSession& sql, std::int64_t actorId) : sql_(sql), actorId_(actorId) {}

    // Forbidden when no user has the acting user's id.
    Outcome<std::int64_t> actor() const override;
    std::optional<Refusal> center(std::int64_t centerId) const override;
    Outcome<std::int64_t> client(std::int64_t clientId) const override;
    Outcome<std::int64_t> equipment(std::int64_t equipmentId) const override;
    Outcome<std::int64_t> reservation(std::int64_t reservationId) const override;
    Outcome<std::int64_t> livePayment(std::int64_t paymentId) const override;
    Outcome<std::int64_t> remittance(std::int64_t remittanceId) const override;
    Outcome<std::int64_t> debit(std::int64_t debitId) const override;

private:
    Outcome<std::int64_t> owned(std::string_view query, std::int64_t id, const char* what) const;

    SqlSession& sql_;
    std::int64_t actorId_;
};
