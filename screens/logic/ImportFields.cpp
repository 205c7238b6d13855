// SPDX-License-Identifier: Apache-2.0
#include "screens/logic/ImportFields.h"

#include "screens/logic/SearchFolder.h"

#include <string>

namespace {

// Maps the column headers of a spreadsheet to client fields and fields to their member names. A
// header and each known spelling in this table go through the same normalisation and are compared
// as whole keys, so the table can be written with its accents and capitals. Several spellings may
// lead to one field; the first equal key decides. The name lookup and the list of fields rest on
// the order of the enumerators, which the arrays below must follow.
const struct {
    std::string_view header;
    ImportField field;
} kHeaders[] = {
    {"Nombre", ImportField::nombre},
    {"Apellidos", ImportField::apellidos},
    {"Correo", ImportField::email},
    {"Email", ImportField::email},
    {"E-mail", ImportField::email},
    {"Correo electrónico", ImportField::email},
    {"Teléfono", ImportField::numeroTelefono},
    {"Móvil", ImportField::numeroTelefono},
    {"Dirección", ImportField::direccion},
    {"Ciudad", ImportField::ciudad},
    {"Población", ImportField::ciudad},
    {"CP", ImportField::codigoPostal},
    {"Código postal", ImportField::codigoPostal},
    {"Provincia", ImportField::provincia},
    {"País", ImportField::pais},
    {"Fecha de nacimiento", ImportField::fechaNacimiento},
    {"Fecha nacimiento", ImportField::fechaNacimiento},
    {"Nacimiento", ImportField::fechaNacimiento},
    {"Cuota", ImportField::cuota},
    {"Importe", ImportField::cuota},
    {"IBAN", ImportField::iban},
    {"Titular", ImportField::titular},
    {"Referencia mandato", ImportField::referencia},
    {"Referencia del mandato", ImportField::referencia},
    {"Fecha firma", ImportField::fechaFirma},
    {"Fecha de firma", ImportField::fechaFirma},
};

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Folded, trimmed, each run of white space one space.
std::string headerKey(std::string_view header) {
    // A space is added just after a non-space character, which drops leading white space and
    // shortens runs to one; at most one trailing space is left to remove at the end. " CÓDIGO
    // POSTAL " becomes "codigo postal".
    std::string key;
    for (const char c : searchFolded(header)) {
        if (!isSpace(c)) {
            key += c;
        } else if (!key.empty() && key.back() != ' ') {
            key += ' ';
        }
    }
    if (!key.empty() && key.back() == ' ') key.pop_back();
    return key;
}

}  // namespace

// A new field needs its enumerator, a higher importFieldCount and an entry in both this list and
// the names below. An entry forgotten here would leave a value-initialised element, which is
// nombre again.
const std::array<ImportField, importFieldCount> allImportFields = {
    ImportField::nombre,          ImportField::apellidos,  ImportField::email,
    ImportField::numeroTelefono,  ImportField::direccion,  ImportField::ciudad,
    ImportField::codigoPostal,    ImportField::provincia,  ImportField::pais,
    ImportField::fechaNacimiento, ImportField::cuota,      ImportField::iban,
    ImportField::titular,         ImportField::referencia, ImportField::fechaFirma,
};

std::string_view importFieldName(ImportField field) {
    static constexpr std::array<std::string_view, importFieldCount> names = {
        "nombre", "apellidos",    "email",     "numeroTelefono", "direccion",
        "ciudad", "codigoPostal", "provincia", "pais",           "fechaNacimiento",
        "cuota",  "iban",         "titular",   "referencia",     "fechaFirma",
    };
    // The enumerator's value is the index: iban is 11, the twelfth name. A name out of order would
    // file values under the wrong member without any error.
    return names[static_cast<std::size_t>(field)];
}

std::optional<ImportField> importFieldOfHeader(std::string_view header) {
    const std::string key = headerKey(header);
    for (const auto& known : kHeaders) {
        // The known headers are normalised again on each call, a small cost as this runs once per
        // column and not per row.
        if (headerKey(known.header) == key) return known.field;
    }
    return std::nullopt;
}
