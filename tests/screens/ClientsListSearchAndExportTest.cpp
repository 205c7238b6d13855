// SPDX-License-Identifier: Apache-2.0
// The clients list's search field and its export to a CSV file.

#include "screens/controllers/ClientsListControllers.h"
#include "screens/controllers/DesktopServices.h"
#include "tests/screens/ClientListsTestSupport.h"
#include "tests/screens/ScreenTestFixture.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace client_lists_test;
using ::testing::ElementsAre;

// Fills the clients list with three clients chosen for their accents, letter case, phone format
// and missing e-mail, then checks the search field and the export. The search narrows the table as
// text is typed and regroups the sections, while the export ignores it and writes every client.
// For the export a test replaces the save dialog, a hook shared by the whole process, before it
// taps the button, and the fixture puts the old one back at the end.
Json client(std::int64_t id, const std::string& apellidos, const std::string& nombre,
            const std::string& email, const std::string& phone) {
    // Fields not set here keep the shared sample's values. The export test relies on them for the
    // address and the date of birth it expects in each row.
    Json made = clientJson(id, apellidos, nombre);
    made["email"] = email;
    made["numeroTelefono"] = phone;
    return made;
}

class ClientsListSearchAndExportTest : public ScreenTestFixture {
protected:
    ClientsListSearchAndExportTest() {
        storeSession(7, "ana@centro.es", "secreto");
        backend.on("GET", "/api/centros/usuario/7").reply(200, centerJson(3).dump());
        // Client 3 has no e-mail, which has to come out as an empty cell, and the phone of client
        // 2 has blanks that must be kept as written.
        backend.on("GET", "/api/abonados/centro/3")
            .reply(200,
                   Json::array(
                       {client(1, "Álvarez Núñez", "José", "jose@correo.es", "600111222"),
                        client(2, "Pérez García", "Ana", "ANA.PEREZ@Gmail.com", "611 22 33 44"),
                        client(3, "Alonso", "Íñigo", "", "912345678")})
                       .dump());
    }
    // The export test's lambda refers to that test's local variables, so it must not stay in the
    // hook once the test is over.
    ~ClientsListSearchAndExportTest() override { DesktopServices::chooseSaveFile = savedChooser; }

    std::vector<TableSection> shown() {
        return tableContents(*driver().widget<TableView>("tableView"));
    }

    const decltype(DesktopServices::chooseSaveFile) savedChooser = DesktopServices::chooseSaveFile;
};

TEST_F(ClientsListSearchAndExportTest, TheSearchKeepsTheClientsThatContainTheTextInTheirSections) {
    openScene(QStringLiteral("ClientsListControllers"));
    const TableSection jose{"Á", {"Álvarez Núñez, José"}};
    const TableSection ana{"P", {"Pérez García, Ana"}};
    const TableSection inigo{"A", {"Alonso, Íñigo"}};
    const QString noMatch = QStringLiteral("Ningún abonado coincide con la búsqueda");
    // Each case is a new search that replaces the text of the one before, so the last one also
    // shows that clearing the field brings everyone back after a search with no match.
    const struct {
        const char* typed;
        std::vector<TableSection> sections;
        QString emptyText;  // what the table says in place of rows
    } cases[] = {
        {"alvarez", {jose}, {}},     // accents ignored
        {"ÁLVAREZ NÚ", {jose}, {}},  // case ignored
        {"inigo", {inigo}, {}},      // the first name
        {"gmail", {ana}, {}},        // the e-mail address, in any case
        {"22 33", {ana}, {}},        // the phone as written
        {"9123", {inigo}, {}},
        {"a", {inigo, ana, jose}, {}},  // sections of the clients shown
        {"zzz", {}, noMatch},           // no match: no sections, and the table says why
        {"", {inigo, ana, jose}, {}},   // cleared: everyone
    };
    auto* table = driver().widget<TableView>("tableView");
    for (const auto& search : cases) {
        driver().type("searchField", QString::fromUtf8(search.typed));
        EXPECT_EQ(shown(), search.sections) << search.typed;
        // isVisibleTo asks whether the label would show if the table did, so the answer does not
        // depend on the window being on screen.
        EXPECT_EQ(table->emptyTextLabel()->isVisibleTo(table), !search.emptyText.isEmpty())
            << search.typed;
        if (!search.emptyText.isEmpty()) {
            EXPECT_EQ(table->emptyTextLabel()->text(), search.emptyText) << search.typed;
        }
    }
}

TEST_F(ClientsListSearchAndExportTest, TheSearchFieldIsNamedForAssistiveTechnology) {
    openScene(QStringLiteral("ClientsListControllers"));
    auto* field = driver().widget<QLineEdit>("searchField");
    ASSERT_TRUE(field);
    EXPECT_EQ(field->accessibleName(), "Buscar abonado");
    auto* label = driver().widget<QLabel>("searchLabel");
    ASSERT_TRUE(label);
    // The buddy ties the visible label to the field, so that a shortcut in the label would move
    // the focus there.
    EXPECT_EQ(label->buddy(), field);
}

TEST_F(ClientsListSearchAndExportTest,
       ExportWritesEveryClientWithItsFeeAsASpanishSpreadsheetReadsIt) {
    // 1035.5 has to come out as 1035,50: a decimal comma, two decimals and no thousands separator.
    backend.on("GET", "/api/cuotas/1")
        .reply(200, R"({"idAbonado": 1, "importe": 1035.5, "periodicidad": "Anual"})");
    // The period holds both a semicolon and quotes, the two characters that would break a row if
    // written as they are.
    backend.on("GET", "/api/cuotas/2")
        .reply(200, R"({"idAbonado": 2, "importe": 30, "periodicidad": "Mensual; \"bono\""})");
    // Client 3 has no fee (404): an empty cell, which an import reads as no fee.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QString path = folder.filePath(QStringLiteral("abonados.csv"));
    QString suggested;
    // Captures by reference, so path and suggested have to live until the export is done.
    // Answering at once with a path keeps a real dialog from blocking the test.
    DesktopServices::chooseSaveFile = [&](QWidget*, const QString&, const QString& fileName,
                                          const QString&) {
        suggested = fileName;
        return path;
    };
    openScene(QStringLiteral("ClientsListControllers"));
    driver().type("searchField", QStringLiteral("zzz"));  // the export is of every client
    driver().tap("exportButton");

    EXPECT_EQ(suggested, QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                             .filePath(QStringLiteral("abonados.csv")));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Cells are separated by semicolons because the comma is taken by the decimals, and rows end
    // in CR LF.
    const std::string header =
        "Id;Nombre;Apellidos;Dirección;Ciudad;Provincia;País;Código postal;Email;Teléfono;"
        "Fecha de nacimiento;Cuota;Periodicidad\r\n";
    const std::string place = "Calle Mayor 1;Alcalá de Henares;Madrid;España;28801;";
    // The three bytes in front are the UTF-8 mark, by which a spreadsheet knows how to read the
    // accents. A cell with a semicolon or quotes is put in quotes and its own quotes are doubled:
    // Mensual; "bono" becomes "Mensual; ""bono""". Client 3 ends in two empty cells, fee and
    // period, so that every row has the header's 13 columns.
    EXPECT_EQ(file.readAll().toStdString(),
              "\xEF\xBB\xBF" + header +  //
                  "1;José;Álvarez Núñez;" + place +
                  "jose@correo.es;600111222;1990-05-12;"  //
                  "1035,50;Anual\r\n" +                   //
                  "2;Ana;Pérez García;" +
                  place +
                  "ANA.PEREZ@Gmail.com;611 22 33 44;"                 //
                  "1990-05-12;30,00;\"Mensual; \"\"bono\"\"\"\r\n" +  //
                  "3;Íñigo;Alonso;" +
                  place + ";912345678;1990-05-12;;\r\n");
    ASSERT_TRUE(driver().alert());
    EXPECT_EQ(driver().alert()->message, QStringLiteral("Exportado a ") + path);
    // One alert only: the missing fee of client 3 must not raise an error of its own beside the
    // message that the file was written.
    EXPECT_EQ(driver().alertCount(), 1);
}

TEST_F(ClientsListSearchAndExportTest, ACancelledSaveDialogWritesNothingAndAsksForNoFee) {
    DesktopServices::chooseSaveFile = [](QWidget*, const QString&, const QString&, const QString&) {
        // An empty path is how the dialog says it was cancelled.
        return QString();
    };
    openScene(QStringLiteral("ClientsListControllers"));
    const std::size_t before = backend.requests().size();
    driver().tap("exportButton");
    // The fees are fetched one client at a time, so the path has to be chosen first: a cancelled
    // export must not cost those requests.
    EXPECT_EQ(backend.requests().size(), before);
    EXPECT_FALSE(driver().alert());
}

}  // namespace
