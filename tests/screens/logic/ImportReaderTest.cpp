// SPDX-License-Identifier: Apache-2.0
// Spreadsheets of clients read into import rows: encodings, separators, quoting, line ends,
// headers in any order, the files that cannot be read, and the clients list's own export.

#include "screens/logic/ImportReader.h"

#include "platform/DateText.h"
#include "screens/logic/CsvExport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAreArray;

// A row as "2: nombre=Ana apellidos=Ruiz !cuota": its line, its values that are not empty in the
// order of the fields, and the fields with a problem.
std::string described(const ImportRow& row) {
    std::string text = std::to_string(row.line) + ":";
    for (const ImportField field : allImportFields) {
        // at() throws if the key is missing, so this also requires the row to hold an entry for
        // every field, even those without a column.
        const std::string& value = row.values.at(std::string(importFieldName(field)));
        if (!value.empty()) text += " " + std::string(importFieldName(field)) + "=" + value;
    }
    // Problems come last, in the order the row lists them. The value at fault is still printed
    // above, as it was typed.
    for (const ImportProblem& problem : row.problems) text += " !" + problem.field;
    return text;
}

// Whole files as bytes, with the rows expected from them written as described() prints them.
const struct {
    const char* name;
    // Raw bytes, since the encoding is part of the case. In the Windows-1252 file the e after \xF1
    // is written \x65, because a plain e would be taken as another digit of the escape. In the
    // file on guessing the separator, the header has three semicolons inside quotes and two commas
    // outside, so counting the quoted ones would pick the wrong separator.
    std::string bytes;
    std::vector<std::string> rows;
} kFiles[] = {
    {"UTF-8 with a byte order mark, semicolons, CR LF",
     "\xEF\xBB\xBFNombre;Apellidos;Email\r\nAna;Pérez García;ana@example.es\r\n",
     {"2: nombre=Ana apellidos=Pérez García email=ana@example.es"}},
    {"UTF-8 without a mark, commas, LF",
     "nombre,apellidos,teléfono\nLuis,Álvarez,600111222\nEva,Núñez,\n",
     {"2: nombre=Luis apellidos=Álvarez numeroTelefono=600111222",
      "3: nombre=Eva apellidos=Núñez"}},
    {"Windows-1252, the euro sign included",
     "Nombre;Apellidos;Poblaci\xF3n;Cuota\r\nJos\xE9;Ib\xE1\xF1\x65z;M\xE1laga;45,50 \x80\r\n",
     {"2: nombre=José apellidos=Ibáñez ciudad=Málaga cuota=45.5"}},
    {"CR alone ends lines",
     "Nombre;Apellidos\rAna;Ruiz\rEva;Gil",
     {"2: nombre=Ana apellidos=Ruiz", "3: nombre=Eva apellidos=Gil"}},
    {"quoted fields: separators, doubled quotes, line breaks",
     "Nombre;Dirección;Ciudad\n\"Ana\";\"Mayor; 5\r\n2º B\";\"Villa "
     "\"\"Sol\"\"\"\nEva;\"\";\"\"\"\"\n",
     {"2: nombre=Ana direccion=Mayor; 5\n2º B ciudad=Villa \"Sol\"", "4: nombre=Eva ciudad=\""}},
    {"the separator is guessed outside quotes",
     "Nombre,\"Notas; varias; otras; más\",Apellidos\nAna,\"a; b\",Ruiz\n",
     {"2: nombre=Ana apellidos=Ruiz"}},
    {"dates and amounts in every form, and those that are none",
     "Nombre;Fecha de nacimiento;Importe\n"
     "A;13/06/1983;45,50\nB;1983-06-13;45.5\nC;3/6/1983;1.045,50\nD; ;45 €\nE;31/02/2020;abc\n",
     {"2: nombre=A fechaNacimiento=1983-06-13 cuota=45.5",
      "3: nombre=B fechaNacimiento=1983-06-13 cuota=45.5",
      "4: nombre=C fechaNacimiento=1983-06-03 cuota=1045.5", "5: nombre=D cuota=45",
      "6: nombre=E fechaNacimiento=31/02/2020 cuota=abc !fechaNacimiento !cuota"}},
    {"headers in another order, with spaces and capitals, among columns of no field",
     "Socio nº; CORREO  ELECTRÓNICO ;Apellidos;Notas;nombre\nX1; ana@example.es ;Ruiz;vip;Ana\n",
     {"2: nombre=Ana apellidos=Ruiz email=ana@example.es"}},
    {"a mandate",
     "Nombre;IBAN;Titular;Referencia mandato;Fecha firma\n"
     "Ana;ES91 2100 0418 4502 0005 1332;Ana Ruiz;M-0007;1/10/2009\n",
     {"2: nombre=Ana iban=ES91 2100 0418 4502 0005 1332 titular=Ana Ruiz referencia=M-0007 "
      "fechaFirma=2009-10-01"}},
    {"the first of two columns of one field, short and long lines",
     "Nombre;Correo;Email\nAna\nEva;eva@example.es;otra@example.es;de más\n",
     {"2: nombre=Ana", "3: nombre=Eva email=eva@example.es"}},
    {"empty lines and lines of empty fields are left out",
     "Nombre;Apellidos\r\n\r\nAna;Ruiz\r\n;\r\n \t; \r\n\r\n\r\n",
     {"3: nombre=Ana apellidos=Ruiz"}},
    {"a header alone", "Nombre;Apellidos\r\n", {}},
};

// Runs each file through both steps: readImportFile splits the text and matches headers to fields,
// then importRows applies that match to make the rows.
TEST(ImportReaderTest, FilesOfEveryFormReadIntoRows) {
    for (const auto& file : kFiles) {
        SCOPED_TRACE(file.name);
        const ImportFile read = readImportFile(file.bytes);
        // Stops at a file that was refused, as its rows would say nothing more.
        ASSERT_EQ(read.error, "");
        std::vector<std::string> rows;
        for (const ImportRow& row : importRows(read, read.match)) rows.push_back(described(row));
        // Compares number, order and content, so a header alone must give no rows at all.
        EXPECT_THAT(rows, ElementsAreArray(file.rows));
    }
}

TEST(ImportReaderTest, ARowCarriesEveryFieldAndItsProblemsInWords) {
    // 31 February has the form of a date but is no day of the calendar, and "abc" is no amount.
    const ImportFile read = readImportFile("Nombre;Nacimiento;Cuota\nAna;31/02/2020;abc\n");
    const std::vector<ImportRow> rows = importRows(read, read.match);
    ASSERT_EQ(rows.size(), 1u);
    // The file has three columns, but the row still has an entry for every import field.
    EXPECT_EQ(rows[0].values.size(), importFieldCount);
    // A field without a column is present and empty, so callers can use at() without checking
    // first.
    EXPECT_EQ(rows[0].values.at("iban"), "");
    // One bad value does not hide the next: both are reported, the date before the fee.
    ASSERT_EQ(rows[0].problems.size(), 2u);
    EXPECT_EQ(rows[0].problems[0].field, "fechaNacimiento");
    EXPECT_EQ(rows[0].problems[0].reason, "no es una fecha válida (día/mes/año, como 13/06/1983)");
    EXPECT_EQ(rows[0].problems[1].field, "cuota");
    EXPECT_EQ(rows[0].problems[1].reason, "no es un importe válido (como 45,50)");
}

TEST(ImportReaderTest, TheRowsFollowAMatchTheManagerChanged) {
    // "Socio" names no field, and "Email" names the one "Correo" already took, so both columns
    // start out unmatched.
    const ImportFile read = readImportFile(
        "Nombre;Apellidos;Socio;Correo;Email\nAna;Ruiz;ana@example.es;a@example.es;b@example.es\n");
    EXPECT_THAT(read.match,
                ElementsAreArray(ImportMatch{ImportField::nombre, ImportField::apellidos,
                                             std::nullopt, ImportField::email, std::nullopt}));
    // A field given to two columns takes the first one's value.
    const ImportMatch changed = {std::nullopt, ImportField::nombre, ImportField::email,
                                 std::nullopt, ImportField::nombre};
    // The same lines are read again under another match, without parsing the file a second time.
    const std::vector<ImportRow> rows = importRows(read, changed);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(described(rows[0]), "2: nombre=Ruiz email=ana@example.es");
}

// Files that must be refused whole, each with the exact message expected.
const struct {
    const char* name;
    // Texts with a NUL byte are built with an explicit length, because a string made from the
    // literal alone would end at the first NUL. The length must follow the text: 17 bytes of
    // header line, 3 of "Ana", the NUL and 6 more make 27.
    std::string bytes;
    const char* error;
} kUnreadable[] = {
    {"a NUL byte", std::string("Nombre;Apellidos\nAna\0;Ruiz\n", 27),
     "El archivo no es de texto: guarde la hoja de cálculo como CSV y elija ese archivo"},
    {"UTF-16", std::string("\xFF\xFEN\0o\0m\0b\0r\0e\0", 14),
     "El archivo no es de texto: guarde la hoja de cálculo como CSV y elija ese archivo"},
    {"a workbook", std::string("PK\x03\x04\x14\0\x06\0", 8),
     "El archivo no es de texto: guarde la hoja de cálculo como CSV y elija ese archivo"},
    {"nothing", "",
     "El archivo no tiene cabecera: la primera línea debe llevar los nombres de las columnas"},
    {"a byte order mark alone", "\xEF\xBB\xBF",
     "El archivo no tiene cabecera: la primera línea debe llevar los nombres de las columnas"},
    {"an empty first line", "\r\nNombre;Apellidos\r\nAna;Ruiz\r\n",
     "El archivo no tiene cabecera: la primera línea debe llevar los nombres de las columnas"},
    {"no header naming a field", "Socio;Notas\n1;vip\n",
     "Ninguna columna tiene un nombre conocido (Nombre, Apellidos, Email, Teléfono…)"},
    {"data where the header should be", "Ana;Ruiz;ana@example.es\nEva;Gil;eva@example.es\n",
     "Ninguna columna tiene un nombre conocido (Nombre, Apellidos, Email, Teléfono…)"},
    {"a quote left open, after a field of two lines",
     "Nombre;Dirección\nAna;\"Mayor 5\n2º B\"\nEva;\"Real 3\nLuis;Sol 1\n",
     "Línea 4: comillas sin cerrar"},
    {"a quote left open in the header", "\"Nombre;Apellidos\nAna;Ruiz\n",
     "Línea 1: comillas sin cerrar"},
};

TEST(ImportReaderTest, AFileThatCannotBeReadSaysWhy) {
    for (const auto& file : kUnreadable) {
        SCOPED_TRACE(file.name);
        const ImportFile read = readImportFile(file.bytes);
        EXPECT_EQ(read.error, file.error);
        // A refused file leaves no lines behind, even when good rows came before the fault, as
        // Ana's does before the open quote.
        EXPECT_TRUE(read.lines.empty());
    }
}

// Makes a client with fixed contact details; the parameters are the values that differ between the
// clients below. The date is given as year-month-day.
ClientRef client(const char* nombre, const char* apellidos, const char* direccion,
                 const char* fecha) {
    return std::make_shared<Client>(nombre, apellidos, direccion, "Málaga", "Málaga", "España",
                                    "29001", "cliente@example.es", "+34 600 111 222",
                                    parseDate(fecha, DatePattern::day).value());
}

TEST(ImportReaderTest, TheClientsListsOwnExportReadsBackAsItWasWritten) {
    // Ana's address holds the characters that need quoting in the export: quotes, a semicolon and
    // a line break. The second client brings accents and a comma.
    const std::vector<ClientRef> clients = {
        client("Ana", "Pérez García", "Calle \"Mayor\"; 5\n2º B", "1983-06-13"),
        client("Íñigo", "Núñez", "Plaza Sol, 1", "2000-01-01"),
        client("Eva", "Ruiz", "Real 3", "1990-05-12"),
    };
    // Eva Ruiz has no fee: it reads back as none, not as a fee of 0.
    const std::vector<ReceiptRef> fees = {std::make_shared<Receipt>(0, 45.5, "Mensual"),
                                          std::make_shared<Receipt>(0, 1045.05, "Mensual"),
                                          nullptr};
    // The export goes straight into the reader, so a change to its headers, separator or quoting
    // that the reader does not follow fails here.
    const ImportFile read = readImportFile(clientsCsv(clients, fees));
    ASSERT_EQ(read.error, "");
    // The export has 13 columns, of which the first and last name no import field and are left
    // out. The other eleven must be recognised from their headers alone.
    EXPECT_THAT(read.match, ElementsAreArray(ImportMatch{
                                std::nullopt, ImportField::nombre, ImportField::apellidos,
                                ImportField::direccion, ImportField::ciudad, ImportField::provincia,
                                ImportField::pais, ImportField::codigoPostal, ImportField::email,
                                ImportField::numeroTelefono, ImportField::fechaNacimiento,
                                ImportField::cuota, std::nullopt}));
    const std::vector<ImportRow> rows = importRows(read, read.match);
    // The loop below uses the row's index for clients and cuotas too, so the sizes must agree
    // before it starts.
    ASSERT_EQ(rows.size(), clients.size());
    // Fees are read into a plain form with a decimal point and no thousands separator, so 1045.05
    // is expected whatever form the export wrote.
    const char* cuotas[] = {"45.5", "1045.05", ""};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        const Client& c = *clients[i];
        const auto& values = rows[i].values;
        EXPECT_EQ(values.at("nombre"), c.nombre.view());
        EXPECT_EQ(values.at("apellidos"), c.apellidos.view());
        EXPECT_EQ(values.at("direccion"), c.direccion.view());
        EXPECT_EQ(values.at("ciudad"), c.ciudad.view());
        EXPECT_EQ(values.at("provincia"), c.provincia.view());
        EXPECT_EQ(values.at("pais"), c.pais.view());
        EXPECT_EQ(values.at("codigoPostal"), c.codigoPostal.view());
        EXPECT_EQ(values.at("email"), c.email.view());
        EXPECT_EQ(values.at("numeroTelefono"), c.numeroTelefono.view());
        // The imported date is text in the year-month-day form, so the client's date is formatted
        // the same way to compare them.
        EXPECT_EQ(values.at("fechaNacimiento"),
                  formatDate(c.fechaNacimiento.value(), DatePattern::day));
        EXPECT_EQ(values.at("cuota"), cuotas[i]);
        // Eva's empty fee must not count as a problem either: a missing amount is not an invalid
        // one.
        EXPECT_TRUE(rows[i].problems.empty());
    }
}

}  // namespace
