// SPDX-License-Identifier: Apache-2.0
#pragma once
// The monthly payments of a centre's clients, inside a transaction the caller holds; `owner`
// answers for the acting user's rights in that same transaction.

#include <cstdint>
#include <optional>
#include <vector>

#include "model/MonthMoney.h"
#include "server/domain/CalendarMonth.h"
#include "server/domain/Entries.h"
#include "server/domain/Outcome.h"
#include "server/storage/Database.h"
#include "server/storage/Ownership.h"

class PaymentStore {
public:
    // The new payment's id; a second payment of the same client and month is a conflict
    // unless the first one was voided. It keeps `cents`, or without them the client's fee now
    // (0 for a client without a fee).
    static Outcome<std::int64_t> create(SqlSession& sql, const Ownership& owner,
                                        std::int64_t clientId, std::int64_t mes, std::int64_t anio,
                                        std::optional<std::int64_t> cents = std::nullopt);

    // Keeps the payment as voided at the current time: it is no longer paid, and the client's
    // month can be paid again. Not found when it is unknown, voided already or another manager's.
    static Outcome<Done> voidPayment(SqlSession& sql, const Ownership& owner,
                                     std::int64_t paymentId);

    // The month's payments of the centre that are not voided, in registration order, with their
    // clients.
    static Outcome<std::vector<PaymentEntry>> paid(SqlSession& sql, const Ownership& owner,
                                                   std::int64_t centerId, std::int64_t mes,
                                                   std::int64_t anio);

    // Every client of the centre there that month (created in it or before) without a payment
    // for it that is not voided, in creation order, as payments without id.
    static Outcome<std::vector<PaymentEntry>> pending(SqlSession& sql, const Ownership& owner,
                                                      std::int64_t centerId, std::int64_t mes,
                                                      std::int64_t anio);

    // Counts and amounts of the month's paid and pending clients, as the two lists have them:
    // the amounts the payments keep, and the fees of the clients who have not paid (a client
    // without a fee counts with 0), added in cents.
    static Outcome<MonthSummary> summary(SqlSession& sql, const Ownership& owner,
                                         std::int64_t centerId, std::int64_t mes,
                                         std::int64_t anio);

    // The clients of the centre with a month without payment from their first month up to
    // `current`, in creation order. A client's first month is the one it was created in; for a
    // client from before creation months were kept, the first it paid, or `current` if none.
    static Outcome<std::vector<ClientDebt>> debts(SqlSession& sql, const Ownership& owner,
                                                  std::int64_t centerId, CalendarMonth current);
};
