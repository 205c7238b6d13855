// SPDX-License-Identifier: Apache-2.0
#pragma once
// Runs one server operation as one transaction: committed when the operation succeeds, rolled
// back (nothing changed) when it refuses, and a storage failure when the engine fails.

#include <optional>
#include <utility>

#include "server/domain/Outcome.h"
#include "server/storage/Database.h"

template <class T, class Operation>
Outcome<T> inTransaction(Database& database, TransactionKind kind, Operation&& operation) {
    std::optional<Outcome<T>> result;
    const bool ran = database.transaction(kind, [&](SqlSession& sql) {
        result.emplace(operation(sql));
        return result->ok();
    });
    if (!ran || !result) {
        return Refusal::storageFailure();
    }
    return std::move(*result);
}
