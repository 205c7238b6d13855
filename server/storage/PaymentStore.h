#pragma once
// The monthly payments of a centre's clients, inside a transaction the caller holds.

#include <cstdint>
#include <vector>

#include "server/Entries.h"
#include "server/Outcome.h"
#include "server/storage/Database.h"

class PaymentStore {
public:
    // The new payment's id; a second payment of the same client and month is refused (409).
    static Outcome<std::int64_t> create(SqlSession& sql, std::int64_t actorId,
                                        std::int64_t clientId, std::int64_t mes, std::int64_t anio);

    // The month's payments of the centre, in registration order, with their clients.
    static Outcome<std::vector<PaymentEntry>> paid(SqlSession& sql, std::int64_t actorId,
                                                   std::int64_t centreId, std::int64_t mes,
                                                   std::int64_t anio);

    // Every client of the centre without a payment for the month, in creation order, as
    // payments without id.
    static Outcome<std::vector<PaymentEntry>> pending(SqlSession& sql, std::int64_t actorId,
                                                      std::int64_t centreId, std::int64_t mes,
                                                      std::int64_t anio);
};
