// SPDX-License-Identifier: Apache-2.0
// The import of clients from a spreadsheet saved as CSV ("Importar" on the clients list), once
// "Comprobar" has asked the backend about a small file: new clients, clients the centre already
// has and rows with faults. A dry run: nothing is stored.

#include "screens/controllers/ClientImportController.h"
#include "screens/controllers/DesktopServices.h"
#include "tests/screens/screenshots/ScreenshotFixture.h"

#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// Two new clients (one with her mandate), two the demo centre has already (Martina Álvarez Ruiz
// by her e-mail, Hugo Martínez Sánchez by name and date of birth, whatever the case and
// accents), a wrong check digit in Pedro's IBAN and an e-mail address without its @.
constexpr char spreadsheet[] =
    "Nombre;Apellidos;Correo;Teléfono;Fecha de nacimiento;Cuota;IBAN;Titular;Fecha firma\r\n"
    "Inés;Robles Marín;ines.robles@example.com;611222333;08/03/1992;35,50 €;"
    "ES91 2100 0418 4502 0005 1332;Inés Robles Marín;02/01/2027\r\n"
    "Martina;Álvarez Ruiz;abonado3@centro.example;600000012;12/03/1962;30,00;;;\r\n"
    "Pedro;Sola Ríos;pedro.sola@example.com;622333444;15/11/1988;45,50;"
    "ES91 2100 0418 4502 0005 1333;Pedro Sola Ríos;02/01/2027\r\n"
    "hugo;MARTINEZ SANCHEZ;;600000011;11/02/1961;;;;\r\n"
    "Carlos;Méndez Vidal;carlos.mendez@example.com;633444555;04/07/2001;30;;;\r\n"
    "Lara;Soto Gil;lara.soto.example.com;644555666;30/06/1995;30;;;\r\n";

class ClientImportScreenshots : public ScreenshotFixture {
protected:
    ~ClientImportScreenshots() override { DesktopServices::chooseOpenFile = savedChooser; }

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("abonados.csv"));

private:
    const decltype(DesktopServices::chooseOpenFile) savedChooser = DesktopServices::chooseOpenFile;
};

TEST_F(ClientImportScreenshots, CheckedFile) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(spreadsheet, sizeof spreadsheet - 1),
              static_cast<qint64>(sizeof spreadsheet - 1));
    file.close();
    DesktopServices::chooseOpenFile = [this](QWidget*, const QString&, const QString&) {
        return path;
    };

    signInAsDemoManager();
    driver().tapRow("menuTableView", {0, 0});
    driver().tap("importButton");
    ASSERT_TRUE(driver().topScreenAs<ClientImportController>());
    // Every column matched by its header.
    const char* const matched[] = {
        "Nombre", "Apellidos", "Email",   "Teléfono",   "Fecha de nacimiento",
        "Cuota",  "IBAN",      "Titular", "Fecha firma"};
    for (std::size_t column = 0; column < std::size(matched); ++column) {
        auto* choice = driver().widget<QComboBox>(QStringLiteral("match%1").arg(column));
        ASSERT_TRUE(choice);
        EXPECT_EQ(choice->currentText(), QString::fromUtf8(matched[column])) << column;
    }

    driver().tap("checkButton");
    EXPECT_FALSE(driver().alert());
    EXPECT_EQ(driver().text("summaryLabel"), "2 nuevos · 2 ya existen · 2 con errores");
    auto* errors = driver().widget<QListWidget>("errorsList");
    ASSERT_TRUE(errors);
    ASSERT_EQ(errors->count(), 2);
    EXPECT_EQ(errors->item(0)->text(), "Fila 3 (línea 4) · IBAN: dígitos de control incorrectos");
    EXPECT_EQ(errors->item(1)->text(), "Fila 6 (línea 7) · Email: no es un email válido");
    EXPECT_EQ(driver().widget<QPushButton>("importButton")->text(), "Importar 2 abonados");
    save("client-import");
}

}  // namespace
