// SPDX-License-Identifier: Apache-2.0
#pragma once
// The data version of a manager's centre: a number that every committed write to the centre's
// data advances, in the transaction of that write, so that two answers read at one version hold
// the same data. Kept in the database, so that every server of one database sees it.

#include <cstdint>

#include "server/storage/Database.h"

namespace CenterVersion {

// Advances the version of the manager's centre; nothing when the manager has none.
void advance(SqlSession& sql, std::int64_t managerId);

// The version of the manager's centre; 0 when the manager has none.
std::int64_t of(SqlSession& sql, std::int64_t managerId);

}  // namespace CenterVersion
