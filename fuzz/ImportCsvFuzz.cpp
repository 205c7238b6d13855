// SPDX-License-Identifier: Apache-2.0
// A spreadsheet of clients brought in, read into import rows with the match its headers give.
//
// Whatever the bytes, a file either says why it cannot be read or gives a column match for every
// header with at least one field; its rows carry every field as UTF-8, in the order of their
// lines, and each date or amount is either converted (and then reads back as itself) or kept
// with its problem (and then does not convert).
#include "screens/logic/ImportReader.h"
#include "screens/logic/ImportValues.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void check(bool holds) {
    if (!holds) std::abort();
}

bool isUtf8(const std::string& text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto size = static_cast<std::int32_t>(text.size());
    for (std::int32_t at = 0; at < size;) {
        UChar32 c = 0;
        U8_NEXT(bytes, at, size, c);
        if (c < 0) return false;
    }
    return true;
}

bool hasProblem(const ImportRow& row, std::string_view field) {
    return std::any_of(row.problems.begin(), row.problems.end(),
                       [&](const ImportProblem& problem) { return problem.field == field; });
}

// A converted value reads back as itself; a value kept with its problem does not convert.
template <class Conversion>
void checkConverted(const ImportRow& row, std::string_view field, Conversion conversion) {
    const std::string& value = row.values.at(std::string(field));
    if (value.empty()) return check(!hasProblem(row, field));
    const auto again = conversion(value);
    check(hasProblem(row, field) ? !again : again == value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ImportFile file =
        readImportFile(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!file.error.empty()) {
        check(file.headers.empty() && file.match.empty() && file.lines.empty());
        return 0;
    }
    check(file.match.size() == file.headers.size());
    check(std::any_of(file.match.begin(), file.match.end(),
                      [](const std::optional<ImportField>& field) { return field.has_value(); }));
    std::size_t lastLine = 1;
    for (const ImportRow& row : importRows(file, file.match)) {
        check(row.line > lastLine);
        lastLine = row.line;
        check(row.values.size() == importFieldCount);
        for (const auto& [field, value] : row.values) check(isUtf8(value));
        checkConverted(row, "fechaNacimiento", importDate);
        checkConverted(row, "fechaFirma", importDate);
        checkConverted(row, "cuota", importAmount);
        check(row.problems.size() <= 3);
    }
    return 0;
}
