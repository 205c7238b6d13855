// SPDX-License-Identifier: Apache-2.0
#pragma once
// Values that travel between the server's queries and either storage engine.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

// A statement parameter or a result column: NULL, an integer, a real or a text.
using SqlValue = std::variant<std::monostate, std::int64_t, double, std::string>;

// One result row. The accessors convert what the engine gave into the type the query asked
// for; a NULL or a column of another kind reads as 0 or as an empty text.
class SqlRow {
public:
    std::vector<SqlValue> columns;

    std::int64_t integer(std::size_t column) const;
    double real(std::size_t column) const;
    std::string text(std::size_t column) const;
    bool boolean(std::size_t column) const { return integer(column) != 0; }
    bool isNull(std::size_t column) const {
        return std::holds_alternative<std::monostate>(columns.at(column));
    }
};

using SqlRows = std::vector<SqlRow>;
