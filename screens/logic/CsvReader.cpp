// SPDX-License-Identifier: Apache-2.0
#include "screens/logic/CsvReader.h"

namespace {

// Splits CSV text into records in one forward pass, after a separate look at the first line to
// choose the separator. The reader shares one position between quoted parts, plain parts and line
// breaks, and counts lines as it goes so that records and errors can name where they start. An
// unclosed quote discards what was read and returns an error in its place.
bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

// Moves past the line break at `at` (CR LF, LF or CR).
void skipLineEnd(std::string_view text, std::size_t& at) {
    // CR LF is taken as one break; counted as two, it would add an empty record after each line
    // and throw the line numbers off.
    if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ++at;
    ++at;
}

}  // namespace

char csvSeparator(std::string_view text) {
    std::size_t semicolons = 0;
    std::size_t commas = 0;
    bool quoted = false;
    for (const char c : text) {
        // A doubled quote flips the flag twice and so changes nothing. In "a,b";c the comma is
        // skipped and the semicolon counts.
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (isLineEnd(c)) break;
        semicolons += c == ';';
        commas += c == ',';
    }
    return commas > semicolons ? ',' : ';';
}

CsvReading readCsv(std::string_view text, char separator) {
    CsvReading reading;
    std::size_t line = 1;
    std::size_t at = 0;
    while (at < text.size()) {
        CsvRecord record{line, {}};
        for (;;) {
            std::string field;
            if (at < text.size() && text[at] == '"') {
                // Kept because line moves on with breaks inside the quotes, while the error names
                // where the field opened.
                const std::size_t opened = line;
                for (++at;;) {
                    if (at == text.size()) {
                        reading.records.clear();
                        reading.error = "Línea " + std::to_string(opened) + ": comillas sin cerrar";
                        return reading;
                    }
                    const char c = text[at];
                    // The doubled quote has to be tested before the closing one: "b""c" reads as
                    // b"c, not as a field that ends after b.
                    if (c == '"' && at + 1 < text.size() && text[at + 1] == '"') {
                        field += '"';
                        at += 2;
                    } else if (c == '"') {
                        ++at;
                        break;
                    } else if (isLineEnd(c)) {
                        skipLineEnd(text, at);
                        ++line;
                        field += '\n';
                    } else {
                        field += c;
                        ++at;
                    }
                }
            }
            // Runs for unquoted fields and also for text after a closing quote, which is added to
            // the same field: "ab"c gives abc.
            while (at < text.size() && text[at] != separator && !isLineEnd(text[at])) {
                field += text[at++];
            }
            record.fields.push_back(std::move(field));
            // Going round again after a separator, even at the end of the text, makes "a;" two
            // fields, the second one empty.
            if (at == text.size() || text[at] != separator) break;
            ++at;
        }
        // A break at the very end closes its line without starting another record.
        if (at < text.size()) {
            skipLineEnd(text, at);
            ++line;
        }
        reading.records.push_back(std::move(record));
    }
    return reading;
}
