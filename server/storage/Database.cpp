// SPDX-License-Identifier: Apache-2.0
#include "server/storage/Database.h"

// Collects the rows through eachRow, taking each column's value while the sink runs because the
// view is invalid afterwards; no rows gives an empty result.
SqlRows SqlSession::query(std::string_view sql, std::span<const SqlValue> parameters) {
    SqlRows rows;
    eachRow(sql, parameters, [&rows](const SqlRowView& view) {
        SqlRow& row = rows.emplace_back();
        row.columns.reserve(view.size());
        for (std::size_t column = 0; column < view.size(); ++column) {
            row.columns.push_back(view.value(column));
        }
    });
    return rows;
}
