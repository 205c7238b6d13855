// SPDX-License-Identifier: Apache-2.0
#include "screens/logic/ImportReader.h"

#include "screens/logic/ImportValues.h"
#include "screens/logic/SpreadsheetText.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

// Reads a client spreadsheet in two steps. The first decodes the bytes, parses the CSV, proposes a
// field for each column from the header line and keeps the lines that are not blank; a failure
// gives a file holding just an error message. The second takes those lines with a match of columns
// to fields, which the caller may have changed, and makes rows of named values with dates and
// amounts converted. A value that cannot be converted is reported in its row and does not stop the
// import.
constexpr std::string_view kNotText =
    "El archivo no es de texto: guarde la hoja de cálculo como CSV y elija ese archivo";
constexpr std::string_view kNoHeader =
    "El archivo no tiene cabecera: la primera línea debe llevar los nombres de las columnas";
constexpr std::string_view kNoColumn =
    "Ninguna columna tiene un nombre conocido (Nombre, Apellidos, Email, Teléfono…)";

constexpr std::string_view kNotADate = "no es una fecha válida (día/mes/año, como 13/06/1983)";
constexpr std::string_view kNotAnAmount = "no es un importe válido (como 45,50)";

std::string_view trimmed(std::string_view text) {
    // Trims spaces and tabs alone; a line feed from a quoted field stays.
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool isBlank(const CsvRecord& record) {
    // A line of bare separators such as ";;" counts as blank too, not just an empty one.
    return std::all_of(record.fields.begin(), record.fields.end(),
                       [](const std::string& field) { return trimmed(field).empty(); });
}

ImportFile unreadable(std::string_view why) {
    ImportFile file;
    file.error = why;
    return file;
}

// The value a field's text stands for, or a problem with it.
void convert(ImportField field, ImportRow& row) {
    std::string& value = row.values[std::string(importFieldName(field))];
    // An empty cell means no value and is no problem, even for a date or an amount.
    if (value.empty()) return;
    const bool date = field == ImportField::fechaNacimiento || field == ImportField::fechaFirma;
    if (!date && field != ImportField::cuota) return;
    // On success the converted text replaces the typed one; on failure the typed text stays in the
    // row beside its problem.
    if (const auto converted = date ? importDate(value) : importAmount(value)) {
        value = *converted;
    } else {
        row.problems.push_back(
            {std::string(importFieldName(field)), std::string(date ? kNotADate : kNotAnAmount)});
    }
}

}  // namespace

ImportFile readImportFile(std::string_view bytes) {
    const std::optional<std::string> text = spreadsheetText(bytes);
    if (!text) return unreadable(kNotText);
    CsvReading csv = readCsv(*text, csvSeparator(*text));
    // Must come before the header test: a failed reading has no records and would be reported as a
    // missing header.
    if (!csv.error.empty()) return unreadable(csv.error);
    if (csv.records.empty() || isBlank(csv.records.front())) return unreadable(kNoHeader);

    ImportFile file;
    file.headers = std::move(csv.records.front().fields);
    for (const std::string& header : file.headers) {
        std::optional<ImportField> field = importFieldOfHeader(header);
        // The first column for a field keeps it. With "Email;Correo" the second gets no field, but
        // its empty entry is still added so that match[i] belongs to headers[i].
        if (field && std::find(file.match.begin(), file.match.end(), field) != file.match.end()) {
            field.reset();
        }
        file.match.push_back(field);
    }
    if (std::none_of(file.match.begin(), file.match.end(),
                     [](const std::optional<ImportField>& field) { return field.has_value(); })) {
        return unreadable(kNoColumn);
    }
    // The header is known to exist, so begin() + 1 is valid. The test sees each record by
    // reference, and a record is moved when it is kept. Records carry their own line numbers, so
    // dropping blank ones does not shift them.
    std::copy_if(std::make_move_iterator(csv.records.begin() + 1),
                 std::make_move_iterator(csv.records.end()), std::back_inserter(file.lines),
                 [](const CsvRecord& record) { return !isBlank(record); });
    return file;
}

std::vector<ImportRow> importRows(const ImportFile& file,
                                  std::span<const std::optional<ImportField>> match) {
    std::vector<ImportRow> rows;
    rows.reserve(file.lines.size());
    for (const CsvRecord& line : file.lines) {
        ImportRow row{line.line, {}, {}};
        // Indexing creates an empty value, so each row has a member for each field even when no
        // column brings it.
        for (const ImportField field : allImportFields)
            row.values[std::string(importFieldName(field))];
        std::array<bool, importFieldCount> taken{};
        for (std::size_t column = 0; column < match.size(); ++column) {
            // The caller's match may name a field twice; the first column wins here as well, and
            // later ones are ignored.
            if (!match[column] || taken[static_cast<std::size_t>(*match[column])]) continue;
            taken[static_cast<std::size_t>(*match[column])] = true;
            // A line may have fewer cells than the header; its missing ones stay empty.
            if (column < line.fields.size()) {
                row.values[std::string(importFieldName(*match[column]))] =
                    trimmed(line.fields[column]);
            }
        }
        // Conversion waits until the columns are copied, and problems are therefore listed in
        // field order, not column order.
        for (const ImportField field : allImportFields) convert(field, row);
        rows.push_back(std::move(row));
    }
    return rows;
}
