// SPDX-License-Identifier: Apache-2.0
#pragma once
// The fields of a client that a spreadsheet's columns bring in, and the usual Spanish headers of
// each.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

enum class ImportField {
    nombre,
    apellidos,
    email,
    numeroTelefono,
    direccion,
    ciudad,
    codigoPostal,
    provincia,
    pais,
    fechaNacimiento,
    cuota,
    iban,
    titular,
    referencia,
    fechaFirma,
};

inline constexpr std::size_t importFieldCount = 15;

// Every field, in the order above.
extern const std::array<ImportField, importFieldCount> allImportFields;

// The field's member name in an import row: "nombre", "numeroTelefono", "fechaFirma"...
std::string_view importFieldName(ImportField field);

// The field a column's header names ("Correo electrónico", " CÓDIGO  POSTAL "), blind to case,
// accents, white space around and runs of it inside; none for any other header.
std::optional<ImportField> importFieldOfHeader(std::string_view header);
