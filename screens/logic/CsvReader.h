// SPDX-License-Identifier: Apache-2.0
#pragma once
// Reading the records of a CSV text as spreadsheets write it (RFC 4180 with ';' or ','): a field
// in double quotes may hold separators, line breaks and quotes (doubled); lines end with CR LF,
// LF or CR.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct CsvRecord {
    std::size_t line = 0;  // the line of the text, from 1, on which the record starts
    std::vector<std::string> fields;
};

struct CsvReading {
    std::vector<CsvRecord> records;  // every line's record, empty lines as one empty field
    std::string error;               // why the text cannot be read; empty when it can
};

// The separator of a text: ';' or ',', whichever its first line holds more often outside quotes;
// ';' when it holds neither or as many of each.
char csvSeparator(std::string_view text);

// The records of a text with its separator. Each line break in a quoted field is read as a line
// feed; what follows a field's closing quote up to the next separator is kept as it is, as is a
// quote inside a field that does not start with one. A quoted field still open at the end of the
// text makes it unreadable: "Línea 57: comillas sin cerrar", with the line where it opened.
CsvReading readCsv(std::string_view text, char separator);
