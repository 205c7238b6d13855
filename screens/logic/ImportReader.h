// SPDX-License-Identifier: Apache-2.0
#pragma once
// A spreadsheet of clients brought in: the file read into columns matched to the fields by their
// headers, then, from the match the manager may have changed, one import row per line.

#include "screens/logic/CsvReader.h"
#include "screens/logic/ImportFields.h"

#include <cstddef>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// For each column, the field it brings in, or none when it is left out.
using ImportMatch = std::vector<std::optional<ImportField>>;

struct ImportFile {
    std::string error;                 // why the file cannot be read, for the screen; empty if read
    std::vector<std::string> headers;  // the header line's fields, one per column
    ImportMatch match;                 // one per header: the field its words name, each field once
    std::vector<CsvRecord> lines;      // the lines under the header that hold anything
};

struct ImportProblem {
    std::string field;   // the member name ("fechaNacimiento")
    std::string reason;  // in Spanish, for the screen
};

struct ImportRow {
    std::size_t line = 0;  // the line of the file it comes from
    // Every field's member name with its value: empty when no column brings it; the fields of
    // the columns trimmed of spaces and tabs, dates as "1983-06-13", the fee as "45.5".
    std::map<std::string, std::string> values;
    // The values that could not be converted, kept as typed.
    std::vector<ImportProblem> problems;
};

// The file's bytes read: UTF-8 or Windows-1252 (SpreadsheetText.h), ';' or ',' (CsvReader.h).
// Unreadable, with its message: not text, a first line without a header, no header naming a
// field, a quoted field not closed.
ImportFile readImportFile(std::string_view bytes);

// The rows of a read file with a match of its columns (the file's own or one changed from it); a
// field brought by two columns takes the first one's value, a line shorter than the header has
// empty values for the columns it lacks.
std::vector<ImportRow> importRows(const ImportFile& file,
                                  std::span<const std::optional<ImportField>> match);
