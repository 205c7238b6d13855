// SPDX-License-Identifier: Apache-2.0
// The "Domiciliación" section of a client's details against the loopback backend, answered in the
// backend's wire forms: a new mandate saved and shown with the reference the backend gave it, a
// wrong check digit refused before anything is sent, a change saved with the client, a
// cancellation after its confirmation, a load that failed said so, and the printed form.

#include "platform/DateText.h"
#include "screens/controllers/ClientDetailsController.h"
#include "screens/controllers/ClientsListControllers.h"
#include "screens/controllers/DesktopServices.h"
#include "screens/controllers/DocumentsFolder.h"
#include "screens/toolkit/AlertController.h"
#include "tests/screens/ClientListsTestSupport.h"
#include "tests/screens/ScreenTestFixture.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using namespace client_lists_test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Drives the mandate part of a client's details screen as a user would, and checks both what the
// screen shows and which requests reach the backend. The mandate's answers are registered first,
// then the clients list is opened and its one client tapped, which loads the mandate. User 7 leads
// to center 3 and center 3 to client 12, so these ids have to agree across the paths and the
// samples. The printing tests build on the same fixture and also replace the save dialog, a hook
// shared by the whole process that the base fixture puts back.
const std::string mandatePath = "/api/abonados/mandato";
// Loading and cancelling use this path, with the client in the URL; saving uses the one above,
// with the client in the body. The 12 has to match the id in storedMandate and in the fixture's
// client.
const std::string clientMandatePath = "/api/abonados/mandato/12";

// The backend's answer for client 12, by default an active mandate with no reason. Tests that need
// another state pass it or change the returned copy. A motivo left out becomes a JSON null, not a
// missing key.
json storedMandate(const std::string& estado = "activo", json motivo = nullptr) {
    return {{"idAbonado", 12},
            {"titular", "Ana García Pérez"},
            {"iban", "ES9121000418450200051332"},
            {"referencia", "MANDATO-12-1"},
            {"fechaFirma", "2027-01-03"},
            {"estado", estado},
            {"motivo", std::move(motivo)},
            {"ultimoAdeudo", nullptr}};
}

class ClientMandateScreenTest : public ScreenTestFixture {
protected:
    // Registers what each test needs just to reach the details screen. The mandate's own answer is
    // left out because it is what the tests vary; it has to be registered before openClient, since
    // opening the screen already asks for it.
    ClientMandateScreenTest() {
        storeSession(7, "ana@centro.es", "secreto");
        backend.on("GET", "/api/centros/usuario/7").reply(200, centerJson(3).dump());
        backend.on("GET", "/api/abonados/centro/3")
            .reply(200, json::array({clientJson(12)}).dump());
        backend.on("GET", "/api/cuotas/12").reply(200, receiptJson(30).dump());
        // Saving the client succeeds unless a test says otherwise, so a failure seen after the
        // right bar button comes from the mandate's part of the save.
        backend.on("PUT", "/api/abonados/actualizar").reply(200);
    }
    // The hook outlives the test. ClientMandatePrintTest puts a lambda there that holds its own
    // this pointer, which would dangle in the next test if the old function were not put back.
    ~ClientMandateScreenTest() override { DesktopServices::chooseSaveFile = savedChooser; }

    // The list, then a tap on its one client.
    ClientDetailsController* openClient() {
        // Gives null when the details screen is not on top, so callers assert the result before
        // going on. An alert raised while loading would be on top instead.
        openScene(QStringLiteral("ClientsListControllers"));
        driver().tapRow("tableView", {0, 0});
        return driver().topScreenAs<ClientDetailsController>();
    }

    // QWidget::isEnabled is also false when a parent is disabled, so this holds whether the screen
    // disables the one control or the group around it.
    bool enabled(const QString& name) { return driver().widget<QWidget>(name)->isEnabled(); }

    // The text has to match the day pattern, as 2027-01-03 does: the parsed result is dereferenced
    // without a check.
    static Date day(const char* text) { return *parseDate(text, DatePattern::day); }

    // Initialized before any constructor body runs, the derived fixture's included, so it holds
    // the function that was there before a test replaced it.
    const decltype(DesktopServices::chooseSaveFile) savedChooser = DesktopServices::chooseSaveFile;
};

TEST_F(ClientMandateScreenTest, ANewMandateIsSavedAndShownWithTheReferenceTheBackendGave) {
    // A 404 is how the backend says that the client has no mandate yet. The screen then offers an
    // empty form with the client's own name as the holder.
    backend.on("GET", clientMandatePath).reply(404);
    backend.on("PUT", mandatePath).reply(200, storedMandate().dump());
    ClientDetailsController* details = openClient();
    ASSERT_TRUE(details);
    EXPECT_FALSE(driver().alert());  // none yet is no failure
    EXPECT_EQ(driver().text("mandateTitular"), "Ana García Pérez");
    EXPECT_EQ(driver().text("mandateReferencia"), "Se asignará al guardar");
    EXPECT_EQ(driver().text("mandateEstado"), "Sin domiciliar");
    EXPECT_FALSE(enabled("cancelMandateButton"));
    EXPECT_FALSE(enabled("printMandateButton"));

    // Typed in lower case and in groups of four, to show that the screen normalizes it: the
    // request below carries ES9121000418450200051332.
    driver().type("mandateIban", "es91 2100 0418 4502 0005 1332");
    driver().setDate("mandateFechaFirma", day("2027-01-03"));
    driver().tap("saveMandateButton");

    // The reference goes out empty because the backend assigns it. The placeholder text shown in
    // that field must not be sent in its place.
    expectSent("PUT", mandatePath, 7,
               {{"idAbonado", "12"},
                {"titular", "Ana García Pérez"},
                {"iban", "ES9121000418450200051332"},
                {"referencia", ""},
                {"fechaFirma", "2027-01-03"}});
    EXPECT_FALSE(driver().alert());
    EXPECT_EQ(driver().topScreenAs<ClientDetailsController>(), details);  // stays, to print
    // MANDATO-12-1 was never typed, so it can only come from the reply. The same reply turns the
    // state to active, which in turn enables cancelling and printing.
    EXPECT_EQ(driver().text("mandateReferencia"), "MANDATO-12-1");
    EXPECT_EQ(driver().text("mandateEstado"), "Activo");
    EXPECT_EQ(driver().text("mandateIban"), "ES91 2100 0418 4502 0005 1332");
    EXPECT_TRUE(enabled("cancelMandateButton"));
    EXPECT_TRUE(enabled("printMandateButton"));
    EXPECT_FALSE(details->hasUnsavedChanges());  // only the mandate was edited, and it is saved
}

TEST_F(ClientMandateScreenTest, TheClientsOwnEditsStayUnsavedWhenOnlyTheMandateIsSaved) {
    backend.on("GET", clientMandatePath).reply(404);
    backend.on("PUT", mandatePath).reply(200, storedMandate().dump());
    ClientDetailsController* details = openClient();
    ASSERT_TRUE(details);
    // Two edits of different owners: the name belongs to the client, the IBAN to the mandate. The
    // mandate's own button may clear only the second, so the screen still has to report unsaved
    // changes and must not have sent the client.
    driver().type("nombre", "Eva");
    driver().type("mandateIban", "ES91 2100 0418 4502 0005 1332");
    driver().tap("saveMandateButton");
    EXPECT_EQ(driver().text("mandateEstado"), "Activo");
    EXPECT_TRUE(details->hasUnsavedChanges());
    EXPECT_TRUE(keysSent("PUT", "/api/abonados/actualizar").empty());
}

TEST_F(ClientMandateScreenTest, AWrongCheckDigitIsRefusedNamingTheIbanBeforeAnythingIsSent) {
    backend.on("GET", clientMandatePath).reply(200, storedMandate().dump());
    // The mandate can be saved by its own button or together with the client, and both ways have
    // to check the IBAN first. Each round opens the screen again, so the second does not start
    // from the wrong IBAN the first one left in the field.
    for (const bool alone : {true, false}) {
        SCOPED_TRACE(alone ? "Guardar domiciliación" : "Guardar");
        ASSERT_TRUE(openClient());
        const std::size_t before = backend.requests().size();
        // One digit off the stored IBAN. The check moves ES91 to the end and wants a remainder of
        // 1 modulo 97; raising the last account digit by one adds 1000000, which is 27 modulo 97,
        // so the remainder becomes 28.
        driver().type("mandateIban", "ES91 2100 0418 4502 0005 1333");
        if (alone) {
            driver().tap("saveMandateButton");
        } else {
            driver().tapRightBarButton();
        }
        EXPECT_TRUE(isErrorAlert(driver().alert(),
                                 "El IBAN no es válido: revise sus dígitos de control", "Cerrar"));
        driver().closeAlert();
        // Closing the alert has to leave the cursor in the field to be corrected. With the right
        // bar button this also shows that the client was not sent either: the check comes before
        // both requests.
        EXPECT_EQ(QApplication::focusWidget(), driver().widget<QWidget>("mandateIban"));
        EXPECT_THAT(requestLines(before), IsEmpty());
        EXPECT_EQ(driver().text("mandateEstado"), "Activo");
    }
}

TEST_F(ClientMandateScreenTest, AChangedMandateIsSavedWithTheClientKeepingItsReference) {
    backend.on("GET", clientMandatePath).reply(200, storedMandate().dump());
    // The first save fails on the mandate only. The answer for this path is replaced further down,
    // before the second try.
    backend.on("PUT", mandatePath).reply(500);
    ASSERT_TRUE(openClient());
    EXPECT_EQ(driver().text("mandateIban"), "ES91 2100 0418 4502 0005 1332");
    EXPECT_EQ(
        formatDate(driver().widget<DatePicker>("mandateFechaFirma")->date(), DatePattern::day),
        "2027-01-03");
    driver().type("mandateIban", "ES76 2077 0024 0031 0257 5766");
    driver().type("mandateTitular", "Luis García Pérez");
    // Counted after the screen has loaded, so the lines compared below are those of the save
    // alone. Their order matters: the client goes first, and the mandate only after it.
    const std::size_t before = backend.requests().size();
    driver().tapRightBarButton();

    // The client is saved, the mandate not: that is said, and the screen stays.
    EXPECT_THAT(requestLines(before),
                ElementsAre("PUT /api/abonados/actualizar", "PUT " + mandatePath));
    EXPECT_TRUE(isErrorAlert(driver().alert(),
                             "No se ha podido guardar la domiciliación. Inténtelo de nuevo",
                             "Cerrar"));
    driver().closeAlert();
    ASSERT_TRUE(driver().topScreenAs<ClientDetailsController>());

    // The reply has to repeat the edited values, as the backend would after storing them; the
    // reference stays the same because the mandate is changed, not replaced.
    json changed = storedMandate();
    changed["iban"] = "ES7620770024003102575766";
    changed["titular"] = "Luis García Pérez";
    backend.on("PUT", mandatePath).reply(200, changed.dump());
    driver().tapRightBarButton();
    // An active mandate is sent with the reference it already has. Sent empty, as for a new
    // mandate, it would ask the backend for another one.
    expectSent("PUT", mandatePath, 7,
               {{"idAbonado", "12"},
                {"titular", "Luis García Pérez"},
                {"iban", "ES7620770024003102575766"},
                {"referencia", "MANDATO-12-1"},
                {"fechaFirma", "2027-01-03"}});
    // Both tries count, the failed one included. A key that changed between them would let the
    // backend take the retry for a second mandate when the first had in fact been stored.
    const auto keys = keysSent("PUT", mandatePath);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0], keys[1]);  // the same mandate again: the backend makes it once
    EXPECT_TRUE(driver().topScreenAs<ClientsListControllers>());
}

TEST_F(ClientMandateScreenTest, AnUnchangedMandateIsNotSentWithTheClient) {
    backend.on("GET", clientMandatePath).reply(200, storedMandate().dump());
    ASSERT_TRUE(openClient());
    driver().type("nombre", "Eva");
    const std::size_t before = backend.requests().size();
    driver().tapRightBarButton();
    // Only the first line is compared, because going back to the list makes it fetch the center
    // and its clients again, and those requests follow the save.
    EXPECT_EQ(requestLines(before).front(), "PUT /api/abonados/actualizar");
    EXPECT_TRUE(keysSent("PUT", mandatePath).empty());
    EXPECT_TRUE(driver().topScreenAs<ClientsListControllers>());
}

TEST_F(ClientMandateScreenTest, CancellingAsksFirstWithTheFocusOnTheSafeButton) {
    backend.on("GET", clientMandatePath).reply(200, storedMandate().dump());
    backend.on("DELETE", clientMandatePath).reply(200, "{}");
    ASSERT_TRUE(openClient());
    driver().tap("cancelMandateButton");
    // The confirmation is a screen of its own on top of the details, so its title and default
    // button can be read before it is answered.
    auto* alert = driver().topScreenAs<AlertController>();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(),
              "¿Anular el mandato MANDATO-12-1? No se podrán cargar más recibos con él.");
    EXPECT_EQ(driver().alertButtons(), (QStringList{"Cancelar", "Anular mandato"}));
    ASSERT_TRUE(alert->defaultButton());
    EXPECT_EQ(alert->defaultButton()->text(), "Cancelar");
    EXPECT_TRUE(alert->defaultButton()->hasFocus());
    driver().pressKey(Qt::Key_Return);  // a key pressed without reading cancels nothing
    EXPECT_FALSE(driver().alert());
    EXPECT_TRUE(keysSent("DELETE", clientMandatePath).empty());
    EXPECT_EQ(driver().text("mandateEstado"), "Activo");

    // Asks a second time, as the first question was answered with Cancelar. Only the button that
    // names the action may send the DELETE.
    driver().tap("cancelMandateButton");
    driver().tapAlertButton("Anular mandato");
    expectSent("DELETE", clientMandatePath, 7);
    EXPECT_FALSE(driver().alert());
    // The DELETE answers an empty object and the GET would still say active, so this state is set
    // by the screen because the request succeeded.
    EXPECT_EQ(driver().text("mandateEstado"), "Anulado");
    EXPECT_FALSE(enabled("cancelMandateButton"));
    EXPECT_FALSE(enabled("printMandateButton"));
    // A cancelled mandate cannot be changed, only followed by a new one, and the button's text
    // says so.
    EXPECT_EQ(driver().widget<QPushButton>("saveMandateButton")->text(),
              "Guardar como mandato nuevo");
}

TEST_F(ClientMandateScreenTest, AFailedCancellationIsSaidAndTheMandateStaysActive) {
    backend.on("GET", clientMandatePath).reply(200, storedMandate().dump());
    backend.on("DELETE", clientMandatePath).reply(500);
    ASSERT_TRUE(openClient());
    driver().tap("cancelMandateButton");
    driver().tapAlertButton("Anular mandato");
    EXPECT_TRUE(isErrorAlert(driver().alert(),
                             "No se ha podido anular el mandato. Inténtelo de nuevo", "Cerrar"));
    driver().closeAlert();
    EXPECT_EQ(driver().text("mandateEstado"), "Activo");
    // The button stays enabled so that the user can try again, as the message asks.
    EXPECT_TRUE(enabled("cancelMandateButton"));
}

// A return ended it: the reason in words; saving makes a new mandate, with a new reference.
TEST_F(ClientMandateScreenTest, AMandateEndedByAReturnShowsTheReasonAndIsReplacedByANewOne) {
    // The backend sends the reason as a return code and the screen puts it into words after the
    // state: anulado with AC04 is shown as "Anulado: Cuenta cancelada".
    backend.on("GET", clientMandatePath).reply(200, storedMandate("anulado", "AC04").dump());
    json renewed = storedMandate();
    renewed["referencia"] = "MANDATO-12-2";
    backend.on("PUT", mandatePath).reply(200, renewed.dump());
    ASSERT_TRUE(openClient());
    EXPECT_EQ(driver().text("mandateEstado"), "Anulado: Cuenta cancelada");
    EXPECT_EQ(driver().text("mandateReferencia"), "MANDATO-12-1");
    EXPECT_FALSE(enabled("printMandateButton"));
    // Nothing has been edited, yet the save goes out: with an ended mandate, pressing this button
    // is itself the request for a new one.
    driver().tap("saveMandateButton");
    // Reading the last request works because the screen takes the new mandate from the reply and
    // does not load it again after saving.
    const auto sent = backend.requests().back();
    EXPECT_EQ(nlohmann::json::parse(sent.body).at("referencia"), "");
    EXPECT_EQ(driver().text("mandateReferencia"), "MANDATO-12-2");
    EXPECT_EQ(driver().text("mandateEstado"), "Activo");
}

TEST_F(ClientMandateScreenTest, AMandateThatCannotBeLoadedSaysSoAndIsNotSent) {
    backend.on("GET", clientMandatePath).reply(500);
    // The same steps as openClient, written out because the error alert is on top at this point
    // and that helper expects the details screen there.
    openScene(QStringLiteral("ClientsListControllers"));
    driver().tapRow("tableView", {0, 0});
    EXPECT_TRUE(isErrorAlert(driver().alert(),
                             "No se han podido cargar los datos del servidor. Inténtelo de nuevo.",
                             "Cerrar"));
    driver().closeAlert();
    ASSERT_TRUE(driver().topScreenAs<ClientDetailsController>());
    EXPECT_EQ(driver().text("mandateEstado"), "No se ha podido cargar la domiciliación");
    // What the backend holds is unknown here, so nothing may be typed, saved, cancelled or
    // printed: a save could overwrite a mandate the user has never seen.
    for (const char* name : {"mandateTitular", "mandateIban", "saveMandateButton",
                             "cancelMandateButton", "printMandateButton"}) {
        EXPECT_FALSE(enabled(name)) << name;
    }
    driver().type("nombre", "Eva");
    driver().tapRightBarButton();  // the client is saved; nothing is said of a mandate
    EXPECT_TRUE(keysSent("PUT", mandatePath).empty());
    EXPECT_TRUE(driver().topScreenAs<ClientsListControllers>());
}

class ClientMandatePrintTest : public ClientMandateScreenTest {
protected:
    // Stands in for the save dialog: it records what the screen offered and answers with a file in
    // the temporary folder. This body runs after the base fixture has kept the real function.
    ClientMandatePrintTest() {
        backend.on("GET", clientMandatePath).reply(200, storedMandate().dump());
        DesktopServices::chooseSaveFile = [this](QWidget*, const QString& title,
                                                 const QString& fileName, const QString&) {
            dialogTitle = title;
            offered = fileName;
            return folder.filePath(QStringLiteral("mandato.pdf"));
        };
    }

    // The PDF's text as pdftotext extracts it, each run of blanks and line breaks one space.
    static QString pdfText(const QString& path) {
        // Needs the poppler-utils programs on the path. The dash sends the text to standard
        // output, and a program that is missing makes waitForFinished return false, so it ends in
        // the same failure as an unreadable file.
        QProcess extract;
        extract.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
        if (!extract.waitForFinished() || extract.exitCode() != 0) {
            // ASSERT macros need a function that returns void, so this records the failure and
            // gives back an empty text, in which none of the expected phrases is found.
            ADD_FAILURE() << "pdftotext (poppler-utils) could not read " << path.toStdString();
            return {};
        }
        // With all blanks made one space, a label and its value, or a sentence broken over two
        // lines, can be looked for as one phrase wherever the layout puts them.
        return QString::fromUtf8(extract.readAllStandardOutput())
            .replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
    }

    QTemporaryDir folder;
    QString dialogTitle;
    // Stays empty until the dialog hook is called, so the refusing tests use it as proof that no
    // dialog was opened.
    QString offered;
};

TEST_F(ClientMandatePrintTest, PrintWritesTheSepaMandateFormAsAnA4Pdf) {
    // The creditor's data are a separate request by center. The BIC is empty on purpose: the form
    // still has to print its label.
    backend.on("GET", "/api/centros/cobro/3")
        .reply(200, json({{"idCentro", 3},
                          {"titular", "Centro Deportivo Norte SL"},
                          {"identificadorAcreedor", "ES77000B85626240"},
                          {"iban", "ES7620770024003102575766"},
                          {"bic", ""}})
                        .dump());
    ASSERT_TRUE(openClient());
    driver().tap("printMandateButton");

    EXPECT_EQ(dialogTitle, "Guardar mandato");
    // The offered name carries the mandate's reference, while the file goes to the path the dialog
    // returned, which is the one the message has to name.
    EXPECT_EQ(offered, inDocumentsFolder(QStringLiteral("mandato-MANDATO-12-1.pdf")));
    const QString path = folder.filePath(QStringLiteral("mandato.pdf"));
    const auto alert = driver().alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "Mandato");
    EXPECT_EQ(alert->message, "Mandato guardado en " + path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("%PDF-"));

    const QString text = pdfText(path);
    // The addresses are not in the creditor's or the mandate's answer: the form has to bring them
    // in from the center and the client. The IBAN is printed in groups of four although it is
    // stored without blanks.
    for (const char* expected : {
             "Orden de domiciliación de adeudo directo SEPA",
             "Referencia de la orden de domiciliación MANDATO-12-1",
             "Tipo de pago Pago recurrente",
             "Identificador del acreedor ES77000B85626240",
             "Nombre del acreedor Centro Deportivo Norte SL",
             "Av. Diagonal 10",
             "08001",
             "Nombre del deudor Ana García Pérez",
             "Calle Mayor 1",
             "28801",
             "Alcalá de Henares",
             "Número de cuenta (IBAN) ES91 2100 0418 4502 0005 1332",
             "Swift BIC",
             "Mediante la firma de esta orden de domiciliación, el deudor autoriza (A) al acreedor",
             "dentro de las ocho semanas que siguen a la fecha de adeudo en cuenta.",
             "Lugar",
             "Fecha",
             "Firma del deudor",
         }) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                << text.toStdString();
    }
    // The page is A4: 210 × 297 mm, 595 × 842 points.
    QProcess info;
    // pdfinfo adds the name of the paper after the size in points when it recognizes it, which
    // spares the test from comparing rounded numbers.
    info.start(QStringLiteral("pdfinfo"), {path});
    ASSERT_TRUE(info.waitForFinished());
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QStringLiteral("(A4)")));
}

TEST_F(ClientMandatePrintTest, WithoutCreditorDataItSaysSoInsteadOfPrinting) {
    // Here the 404 means that the center never stored its creditor data. The screen has to learn
    // this before it opens the dialog, or the user would choose a file that is never written.
    backend.on("GET", "/api/centros/cobro/3").reply(404);
    ASSERT_TRUE(openClient());
    driver().tap("printMandateButton");
    EXPECT_TRUE(isErrorAlert(driver().alert(),
                             "El centro no tiene datos de cobro: guárdelos en Cobros, Datos, antes "
                             "de imprimir el mandato",
                             "Cerrar"));
    EXPECT_TRUE(offered.isEmpty());  // no file dialog
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("mandato.pdf"))));
}

TEST_F(ClientMandatePrintTest, AnEditedMandateIsSavedBeforeItIsPrinted) {
    ASSERT_TRUE(openClient());
    driver().type("mandateTitular", "Luis García Pérez");
    // The refusal comes before any request, so not even the creditor's data are asked for.
    // Otherwise the paper could be signed with a holder the backend does not have.
    const std::size_t before = backend.requests().size();
    driver().tap("printMandateButton");
    EXPECT_TRUE(isErrorAlert(driver().alert(),
                             "Guarde la domiciliación antes de imprimir el mandato", "Cerrar"));
    EXPECT_THAT(requestLines(before), IsEmpty());
    EXPECT_TRUE(offered.isEmpty());
}

}  // namespace
