// SPDX-License-Identifier: Apache-2.0
#include "model/ClientImport.h"

#include <algorithm>
#include <string>

namespace clientimport {

// Reads and writes the two sides of a client import: the rows sent and the lines answered. Rows
// handles the "filas" member of the body and reports a fault as text, an empty text meaning
// success; the answer's readers return nothing on failure instead. readLine reads one element of
// the answer's "filas", for which ClientImportResultKeys names it.
std::optional<ClientImportLine> readLine(simdjson::ondemand::value value) {
    ClientImportLine line;
    using Keys = ClientImportLineKeys<>;
    // Only "fila" and "resultado" must be there; an absent "idAbonado", "campo" or "motivo" leaves
    // its 0 or empty text.
    if (!jsonkeys::read<Keys::table, Keys::answer, Keys::required>(value, line)) {
        return std::nullopt;
    }
    return line;
}

std::string Rows::readBody(jsonkeys::Value& value, std::vector<ClientImportRow>& out) {
    using Keys = ClientImportRowKeys<>;
    simdjson::ondemand::array array;
    if (value.get_array().get(array)) return "an array of rows";
    out.clear();
    // Counted first, so that the rows are made in place once: a pass over the array's structure
    // costs less than moving thousands of rows as the vector grows.
    std::size_t count = 0;
    // The cap keeps an oversized array from reserving more than the limit. A failed count only
    // skips the reservation.
    if (!array.count_elements().get(count)) out.reserve(std::min(count, largestImportRows));
    for (auto element : array) {
        if (element.error()) return "an array of rows";
        // Tested before the row is added: row 20000 is still taken, row 20001 ends the read.
        if (out.size() == largestImportRows) {
            return "at most " + std::to_string(largestImportRows) + " rows";
        }
        ClientImportRow& row = out.emplace_back();
        const std::string fault =
            jsonkeys::readBodyObject<Keys::table, Keys::body>(element.value_unsafe(), row);
        // The row is already in the vector, so size() is its number counted from 1: a fault in the
        // first element names row 1. The rows read so far stay in out.
        if (!fault.empty()) return "rows whose row " + std::to_string(out.size()) + " has " + fault;
    }
    return {};
}

void Rows::write(JsonWriter& writer, const std::vector<ClientImportRow>& rows) {
    using Keys = ClientImportRowKeys<>;
    writer.startArray();
    for (const ClientImportRow& row : rows) {
        writer.startObject();
        jsonkeys::writeMembers<Keys::table, Keys::body>(writer, row);
        writer.endObject();
    }
    writer.endArray();
}

}  // namespace clientimport

std::string ClientImport::jsonRepresentation() const {
    using Keys = ClientImportKeys<>;
    return jsonkeys::write<Keys::table, Keys::body>(*this);
}

std::optional<ClientImportResult> readClientImportResult(simdjson::ondemand::value value) {
    ClientImportResult result;
    using Keys = ClientImportResultKeys<>;
    if (!jsonkeys::read<Keys::table, Keys::answer>(value, result)) return std::nullopt;
    return result;
}
