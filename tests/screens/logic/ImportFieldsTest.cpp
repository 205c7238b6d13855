// SPDX-License-Identifier: Apache-2.0
// The headers a spreadsheet's columns carry and the fields they name.

#include "screens/logic/ImportFields.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Pairs header texts with the field they must name, and the test below looks up each one. A header
// has to match as a whole once case, accents and surplus spaces are set aside: "Nombre" names a
// field, but "Nombre completo" does not. An empty optional means that the column belongs to no
// field.
const struct {
    const char* header;
    std::optional<ImportField> field;
} kHeaders[] = {
    {"Nombre", ImportField::nombre},
    {"APELLIDOS", ImportField::apellidos},
    {"Correo", ImportField::email},
    {"email", ImportField::email},
    {"E-Mail", ImportField::email},
    {"  Correo   electronico ", ImportField::email},
    {"Teléfono", ImportField::numeroTelefono},
    {"MOVIL", ImportField::numeroTelefono},
    {"Direccion", ImportField::direccion},
    {"Ciudad", ImportField::ciudad},
    {"POBLACIÓN", ImportField::ciudad},
    {"cp", ImportField::codigoPostal},
    {"Código postal", ImportField::codigoPostal},
    {"Provincia", ImportField::provincia},
    {"Pais", ImportField::pais},
    {"Fecha de nacimiento", ImportField::fechaNacimiento},
    {"Nacimiento", ImportField::fechaNacimiento},
    {"Cuota", ImportField::cuota},
    {"Importe", ImportField::cuota},
    {"Iban", ImportField::iban},
    {"Titular", ImportField::titular},
    {"Referencia mandato", ImportField::referencia},
    {"Fecha firma", ImportField::fechaFirma},
    {"Fecha de firma", ImportField::fechaFirma},
    {"Poblacio\u0301n", ImportField::ciudad},  // the accent as a combining mark
    {"Id", std::nullopt},
    {"Periodicidad", std::nullopt},
    {"Nombre completo", std::nullopt},
    {"Fecha", std::nullopt},
    {"E mail", std::nullopt},
    {"", std::nullopt},
};

TEST(ImportFieldsTest, HeadersNameTheirFieldWhateverTheCaseAccentsAndSpaces) {
    for (const auto& c : kHeaders) {
        SCOPED_TRACE(c.header);
        // Spaces are reduced but not ignored: "  Correo   electronico " is the email, yet "E mail"
        // is nothing although "E-Mail" is known. A new alias needs its own row in the table.
        EXPECT_EQ(importFieldOfHeader(c.header), c.field);
    }
}

}  // namespace
