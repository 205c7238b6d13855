// SPDX-License-Identifier: Apache-2.0
// Clients brought in from a CSV file: the list's "Importar", the match of the columns, the dry
// run and the import, against the loopback test backend.

#include "screens/controllers/ClientImportController.h"
#include "screens/controllers/ClientsListControllers.h"
#include "screens/controllers/DesktopServices.h"
#include "tests/screens/ClientListsTestSupport.h"
#include "tests/screens/ScreenTestFixture.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace client_lists_test;

const std::string importPath = "/api/abonados/importar/3";

// Lets the import run without a real file dialog: the chooser is a replaceable function, and here
// it returns the test's own file and notes what the dialog would have said. The list's route has
// two answers, one for the first load and one with the imported client for the reload afterwards.
class ClientImportScreenTest : public ScreenTestFixture {
protected:
    ClientImportScreenTest() {
        storeSession(7, "ana@centro.es", "secreto");
        backend.on("GET", "/api/centros/usuario/7").reply(200, centerJson(3).dump());
        backend.on("GET", "/api/abonados/centro/3")
            .reply(200, json::array({clientJson(1, "Pérez García", "Ana")}).dump())
            .thenReply(200, json::array({clientJson(1, "Pérez García", "Ana"),
                                         clientJson(40, "Gil", "Luis")})
                                .dump());
        DesktopServices::chooseOpenFile = [this](QWidget*, const QString& title,
                                                 const QString& filter) {
            dialogText = title + " | " + filter;
            return path;
        };
    }
    // The replacement captures this object, so the earlier chooser must be back before the fixture
    // is gone.
    ~ClientImportScreenTest() override { DesktopServices::chooseOpenFile = savedChooser; }

    void writeFile(const std::string& bytes) {
        // Opened without text mode, so the line ends and the bytes above 0x7F reach the disk as
        // given.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    std::vector<RecordedRequest> importsSent() const {
        std::vector<RecordedRequest> sent;
        for (const RecordedRequest& request : backend.requests()) {
            if (request.path == importPath) sent.push_back(request);
        }
        return sent;
    }

    QTemporaryDir folder;
    // Built from the folder, so it has to stay declared after it.
    const QString path = folder.filePath(QStringLiteral("abonados.csv"));
    QString dialogText;
    // Initialised before the constructor's body runs, which is why it holds the original chooser
    // and not the replacement.
    const decltype(DesktopServices::chooseOpenFile) savedChooser = DesktopServices::chooseOpenFile;
};

TEST_F(ClientImportScreenTest, ChecksThenImportsTheRowsAndTheListShowsThem) {
    // Windows-1252, as a Spanish spreadsheet saves it: "Teléfono", "Núñez".
    writeFile(
        "Nombre;Apellidos;Tel\xE9"
        "fono;Nacimiento;Cuota;Notas\r\n"
        "Luis;Gil;600111222;13/06/1983;45,50 \x80;vip\r\n"
        "Eva;N\xFA\xF1"
        "ez;600333444;31/02/1990;;\r\n");
    const json dryRun = {{"nuevos", 1},
                         {"existentes", 0},
                         {"errores", 1},
                         {"filas", json::array({{{"fila", 1}, {"resultado", "nuevo"}},
                                                {{"fila", 2},
                                                 {"resultado", "error"},
                                                 {"campo", "fechaNacimiento"},
                                                 {"motivo", "no es una fecha"}}})}};
    json stored = dryRun;
    // The id matches client 40 in the list's second answer, so the two replies tell the same
    // story.
    stored["filas"][0]["idAbonado"] = 40;
    backend.on("POST", importPath).reply(200, dryRun.dump()).thenReply(200, stored.dump());

    openScene(QStringLiteral("ClientsListControllers"));
    driver().tap("importButton");
    EXPECT_TRUE(dialogText.contains(QStringLiteral("hoja de cálculo"))) << dialogText.toStdString();
    EXPECT_TRUE(dialogText.contains(QStringLiteral("*.csv")));
    ASSERT_TRUE(driver().topScreenAs<ClientImportController>());
    EXPECT_TRUE(importsSent().empty());

    // The file's own match: the extra column is left out; the manager leaves out the fee too.
    const std::vector<int> matched = {1, 2, 4, 10, 11, 0};  // "No importar" is 0
    // The values are positions in the choices of each column, from match0 for "Nombre" to match5
    // for "Notas", which has no counterpart.
    for (std::size_t column = 0; column < matched.size(); ++column) {
        auto* choice = driver().widget<QComboBox>(QStringLiteral("match%1").arg(column));
        ASSERT_TRUE(choice);
        EXPECT_EQ(choice->currentIndex(), matched[column]) << column;
    }
    driver().widget<QComboBox>(QStringLiteral("match4"))->setCurrentIndex(0);
    // Importing stays locked until a dry run has been made.
    EXPECT_FALSE(driver().widget<QPushButton>("importButton")->isEnabled());

    driver().tap("checkButton");
    ASSERT_EQ(importsSent().size(), 1u);
    const json sentDry = json::parse(importsSent()[0].body);
    EXPECT_EQ(sentDry.at("simular"), true);
    // The row with the impossible date is sent as well.
    ASSERT_EQ(sentDry.at("filas").size(), 2u);
    EXPECT_EQ(sentDry["filas"][0].at("nombre"), "Luis");
    // The day-first date of the file goes out in ISO form.
    EXPECT_EQ(sentDry["filas"][0].at("fechaNacimiento"), "1983-06-13");
    EXPECT_EQ(sentDry["filas"][0].at("cuota"), "");  // left out
    EXPECT_EQ(sentDry["filas"][1].at("apellidos"), "Núñez");
    // The file has no such column, yet the key is sent with an empty value.
    EXPECT_EQ(sentDry["filas"][1].at("iban"), "");

    EXPECT_EQ(driver().text("summaryLabel"), "1 nuevo · 0 ya existen · 1 con errores");
    auto* errors = driver().widget<QListWidget>("errorsList");
    ASSERT_TRUE(errors);
    ASSERT_EQ(errors->count(), 1);
    // The reader's own reason for the date it could not read.
    EXPECT_TRUE(errors->item(0)->text().startsWith(QStringLiteral("Fila 2 (línea 3) · ")))
        << errors->item(0)->text().toStdString();
    auto* importButton = driver().widget<QPushButton>("importButton");
    // The button counts the new clients alone, 1 of the 2 rows.
    EXPECT_EQ(importButton->text(), "Importar 1 abonado");
    ASSERT_TRUE(importButton->isEnabled());

    driver().tap("importButton");
    ASSERT_EQ(importsSent().size(), 2u);
    const json sentImport = json::parse(importsSent()[1].body);
    EXPECT_EQ(sentImport.at("simular"), false);
    // The import repeats the rows of the dry run unchanged, including the one with the error; the
    // flag is what differs.
    EXPECT_EQ(sentImport.at("filas"), sentDry.at("filas"));
    EXPECT_TRUE(importsSent()[1].header("Idempotency-Key"));

    ASSERT_TRUE(driver().alert());
    EXPECT_EQ(driver().alert()->message, "Se ha importado 1 abonado");
    driver().closeAlert();
    ASSERT_TRUE(driver().topScreenAs<ClientsListControllers>());
    // The clients are grouped by the first letter of the surname, so the new one gets a section of
    // its own.
    EXPECT_EQ(tableContents(*driver().widget<TableView>("tableView")),
              (std::vector<TableSection>{{"G", {"Gil, Luis"}}, {"P", {"Pérez García, Ana"}}}));
}

TEST_F(ClientImportScreenTest, AFileThatCannotBeReadSaysWhyAndSendsNothing) {
    // The quote opened before "Gil" has no partner, so the field would run on to the end of the
    // file.
    writeFile("Nombre;Apellidos\nAna;\"Gil\nEva;Mora\n");
    openScene(QStringLiteral("ClientsListControllers"));
    driver().tap("importButton");
    ASSERT_TRUE(driver().alert());
    EXPECT_TRUE(driver().alert()->message.contains(QStringLiteral("comillas sin cerrar")))
        << driver().alert()->message.toStdString();
    driver().closeAlert();
    // The import screen never opened: closing the alert leads straight to the list.
    EXPECT_TRUE(driver().topScreenAs<ClientsListControllers>());
    EXPECT_TRUE(importsSent().empty());
}

}  // namespace
