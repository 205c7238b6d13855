// SPDX-License-Identifier: Apache-2.0
#include "server/storage/CenterVersion.h"

namespace CenterVersion {

// The increment is computed inside the UPDATE itself, so the caller needs no earlier call of of
// and no stale number is written back.
void advance(SqlSession& sql, std::int64_t managerId) {
    sql.query("UPDATE centres SET data_version = data_version + 1 WHERE manager_id = $1",
              {managerId});
}

std::int64_t of(SqlSession& sql, std::int64_t managerId) {
    const SqlRows rows =
        sql.query("SELECT data_version FROM centres WHERE manager_id = $1", {managerId});
    return rows.empty() ? 0 : rows.front().integer(0);
}

}  // namespace CenterVersion
