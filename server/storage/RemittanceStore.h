// SPDX-License-Identifier: Apache-2.0
#pragma once
// The centres' remittances and their debits, inside a transaction the caller holds; `owner`
// answers for the acting user's rights in that same transaction.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "model/sepa/ReturnReason.h"
#include "server/collection/Remittance.h"
#include "server/collection/RemittanceDraft.h"
#include "server/domain/Outcome.h"
#include "server/storage/Database.h"
#include "server/storage/Ownership.h"

class RemittanceStore {
public:
    // Keeps a remittance of the month with one debit per client of the centre pending that month
    // with an active mandate and a fee, for the fee; the others are left out, saying why. FRST
    // for a mandate's first debit (its earlier debits returned as AC01, AC04 or MD01 do not
    // count), RCUR after; an amended mandate's mark goes to its debit. A conflict when the centre
    // has no creditor data or no client can be included. The file is to be kept next (keepFile).
    static Outcome<RemittanceDraft> open(SqlSession& sql, const Ownership& owner,
                                         const RemittanceEntry& request,
                                         std::chrono::local_seconds now);

    static void keepFile(SqlSession& sql, std::int64_t remittanceId, const std::string& file);

    // The centre's remittances, newest first, without their debits.
    static Outcome<std::vector<RemittanceEntry>> listOfCenter(SqlSession& sql,
                                                              const Ownership& owner,
                                                              std::int64_t centerId);

    // The remittance with its debits, in their order.
    static Outcome<RemittanceEntry> get(SqlSession& sql, const Ownership& owner,
                                        std::int64_t remittanceId);

    // Every debit of the remittance not returned becomes the payment of its client's month, for
    // the debit's amount and linked to it (none for a month the client has paid already), and
    // the remittance is collected. A conflict before the collection date; a remittance
    // collected already is left as it is. Whether this call collected it.
    static Outcome<bool> collect(SqlSession& sql, const Ownership& owner, std::int64_t remittanceId,
                                 std::chrono::year_month_day today);

    // The debit comes back for the reason: its payment, if it has one, is voided with the
    // reason's code and the month is pending again, and a reason that ends the mandate ends it.
    // A conflict when the debit was returned already.
    static Outcome<Done> returnDebit(SqlSession& sql, const Ownership& owner, std::int64_t debitId,
                                     const sepa::ReturnReason& reason);

    // The file kept when the remittance was made.
    static Outcome<std::string> file(SqlSession& sql, const Ownership& owner,
                                     std::int64_t remittanceId);
};
