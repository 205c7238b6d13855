// SPDX-License-Identifier: Apache-2.0
#pragma once
// The clients' direct-debit mandates, inside a transaction the caller holds; `owner` answers
// for the acting user's rights in that same transaction. Every mandate is kept: a client's
// current one is the last it signed, and one that ended stays as it ended.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/collection/Mandate.h"
#include "server/domain/Outcome.h"
#include "server/storage/Database.h"
#include "server/storage/Ownership.h"

// A client's current mandate as the debits need it.
struct StoredMandate {
    std::int64_t id = 0;
    MandateEntry entry;  // its estado as of the day asked about
    bool amended = false;
    // Its last debit's collection date, or its signature date while it has none.
    std::chrono::year_month_day lastUse;
};

class MandateStore {
public:
    // Changes the client's active mandate, or keeps a new one when the client has none that is
    // active. An empty reference keeps the mandate's own, or makes one unique in the centre; a
    // reference given that another mandate of the centre has is a conflict, and so is a new
    // reference for a mandate that has debits. A new IBAN after a debit marks the mandate as
    // amended until its next debit. The mandate as kept.
    static Outcome<MandateEntry> save(SqlSession& sql, const Ownership& owner,
                                      const MandateEntry& mandate,
                                      std::chrono::year_month_day today);

    // Keeps the first mandate of a client made in the caller's transaction, in a centre whose
    // rights the caller has asked: the reference as save() takes it. A conflict when it is taken.
    static std::optional<Refusal> addFirst(SqlSession& sql, std::int64_t centerId,
                                           const MandateEntry& mandate);

    // The client's current mandate; not found when it has none, or is another manager's.
    static Outcome<MandateEntry> get(SqlSession& sql, const Ownership& owner, std::int64_t clientId,
                                     std::chrono::year_month_day today);

    // Ends the client's current mandate, kept as "anulado"; not found when it has none.
    static Outcome<Done> cancel(SqlSession& sql, const Ownership& owner, std::int64_t clientId);

    // The client's current mandate, without asking anyone's rights: for the stores that have.
    static std::optional<StoredMandate> currentOf(SqlSession& sql, std::int64_t clientId,
                                                  std::chrono::year_month_day today);

    // The references of every mandate of the centre, without asking anyone's rights: for the
    // operations that have.
    static std::vector<std::string> referencesOf(SqlSession& sql, std::int64_t centerId);

    // Ends the mandate for the return reason, unless it has ended already.
    static void endFor(SqlSession& sql, std::int64_t mandateId, std::string_view reason);
};
