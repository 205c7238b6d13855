// SPDX-License-Identifier: Apache-2.0
#include "screens/logic/CsvTable.h"

#include <charconv>

namespace {

// Turns rows of fields into one CSV text, quoting a field just where its content would otherwise
// break the row, and formats amounts for its cells. A comma needs no quotes because the separator
// is a semicolon, so 1035,50 stays bare.
void appendField(std::string& out, const std::string& field) {
    if (field.find_first_of(";\"\r\n") == std::string::npos) {
        out += field;
        return;
    }
    out += '"';
    for (const char c : field) {
        // Doubles each inner quote: a"b is written as "a""b".
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

}  // namespace

std::string csvText(std::span<const CsvRow> rows) {
    std::string out = "\xEF\xBB\xBF";
    for (const CsvRow& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i > 0) out += ';';
            appendField(out, row[i]);
        }
        out += "\r\n";
    }
    return out;
}

std::string csvDecimal(double amount) {
    char buffer[400];  // the longest double in fixed notation
    // to_chars ignores the locale, so the point replaced below is certain to be a point. A finite
    // double needs at most 313 characters here: sign, 309 digits, point and two decimals.
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, amount, std::chars_format::fixed, 2);
    std::string text(buffer, written.ptr);
    if (const auto point = text.find('.'); point != std::string::npos) text[point] = ',';
    return text;
}
