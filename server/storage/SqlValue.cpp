// SPDX-License-Identifier: Apache-2.0
#include "server/storage/SqlValue.h"

// Reads a result column as the type asked for, converting between integers and reals but not
// between numbers and texts; a column index out of range throws.
std::int64_t SqlRow::integer(std::size_t column) const {
    const SqlValue& value = columns.at(column);
    if (const auto* number = std::get_if<std::int64_t>(&value)) {
        return *number;
    }
    if (const auto* real = std::get_if<double>(&value)) {
        // The cast cuts toward zero: 2.9 reads as 2.
        return static_cast<std::int64_t>(*real);
    }
    return 0;
}

double SqlRow::real(std::size_t column) const {
    const SqlValue& value = columns.at(column);
    if (const auto* real = std::get_if<double>(&value)) {
        return *real;
    }
    if (const auto* number = std::get_if<std::int64_t>(&value)) {
        return static_cast<double>(*number);
    }
    return 0;
}

std::string SqlRow::text(std::size_t column) const {
    const SqlValue& value = columns.at(column);
    if (const auto* text = std::get_if<std::string>(&value)) {
        return *text;
    }
    // Numbers are not formatted, so an integer 7 reads as an empty text.
    return {};
}
