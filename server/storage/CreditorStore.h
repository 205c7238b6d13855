// SPDX-License-Identifier: Apache-2.0
#pragma once
// The creditor data of the centres that collect by direct debit, inside a transaction the
// caller holds; `owner` answers for the acting user's rights in that same transaction.

#include "model/CreditorData.h"
#include "server/domain/Outcome.h"
#include "server/storage/Database.h"
#include "server/storage/Ownership.h"

class CreditorStore {
public:
    // Keeps the data, replacing what the centre had; the data as kept.
    static Outcome<CreditorData> save(SqlSession& sql, const Ownership& owner,
                                      const CreditorData& data);

    // Not found while the centre has none, or when it is another manager's.
    static Outcome<CreditorData> get(SqlSession& sql, const Ownership& owner,
                                     std::int64_t centerId);
};
