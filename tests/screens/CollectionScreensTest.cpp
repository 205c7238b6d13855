// SPDX-License-Identifier: Apache-2.0
// The direct-debit screens against the loopback backend, answered in the backend's wire forms:
// the creditor data (check digits refused before sending), the remittances, a remittance's
// debits (collected, returned, its file saved again) and the preview a month's payments open.

#include "model/sepa/ReturnReason.h"
#include "model/sepa/TargetCalendar.h"
#include "screens/controllers/CreditorDataViewController.h"
#include "screens/controllers/DesktopServices.h"
#include "screens/controllers/DocumentsFolder.h"
#include "screens/controllers/LoadFailure.h"
#include "screens/controllers/RemittanceDetailsViewController.h"
#include "screens/controllers/RemittancePreviewController.h"
#include "screens/controllers/RemittancesViewController.h"
#include "screens/controllers/ReturnReasonViewController.h"
#include "screens/logic/CollectionTexts.h"
#include "screens/toolkit/DatePicker.h"
#include "screens/toolkit/PickerView.h"
#include "tests/screens/PaymentsScreenFixture.h"

#include <QFile>
#include <QTemporaryDir>

#include <gmock/gmock.h>

namespace {

using client_lists_test::json;
using namespace std::chrono;
using ::testing::ElementsAre;

// The trailing 3 is the center that the tests also expect as idCentro in what is sent. The
// fixture's constructor answers this path with an empty list and a test may answer it again, so
// the later answer has to replace the earlier one.
const char* const remittancesPath = "/api/remesas/centro/3";

// Builds a remittance as it stands in the list. Month, count and total are fixed at January 2027,
// 23 debits and 1035.0, whatever the day or the debits a test adds, so a test needing another
// month overwrites mes and anio. The debits themselves go in under "adeudos" where a test answers
// for a single remittance.
json remittanceJson(std::int64_t id, const std::string& day, const std::string& state = "enviada") {
    return {{"idRemesa", id},      {"mes", 1},        {"anio", 2027},    {"fechaCobro", day},
            {"numeroAdeudos", 23}, {"total", 1035.0}, {"estado", state}, {"devueltos", 0}};
}

// The reference and the endToEndId are built from the ids: debit 70 of client 41 gets "CDS-41" and
// "R7-70". The R7 prefix is fixed text and does not follow the remittance the debit is put in. The
// reason stays a JSON null unless given, and a returned debit passes its code, such as AM04.
json debitJson(std::int64_t id, std::int64_t client, const std::string& holder, double amount,
               const std::string& state = "enviado", json reason = nullptr) {
    return {{"idAdeudo", id},
            {"idAbonado", client},
            {"titular", holder},
            {"importe", amount},
            {"referencia", "CDS-" + std::to_string(client)},
            {"secuencia", "FRST"},
            {"endToEndId", "R7-" + std::to_string(id)},
            {"estado", state},
            {"motivo", reason}};
}

// The holder is "Titular 41" for client 41, unlike the surnames in the payments, so a preview row
// reading "Pérez García, Ana" cannot have taken its name from the mandate.
json mandateJson(std::int64_t client, const std::string& state = "activo") {
    return {{"idAbonado", client},
            {"titular", "Titular " + std::to_string(client)},
            {"iban", "ES9121000418450200051332"},
            {"referencia", "CDS-" + std::to_string(client)},
            {"fechaFirma", "2027-01-03"},
            {"estado", state},
            {"motivo", nullptr},
            {"ultimoAdeudo", nullptr}};
}

// The save dialog is a replaceable function in DesktopServices, shared by the whole process. This
// fixture keeps the one it found, lets a test swap it through saveInto, and puts it back at the
// end so that later tests are not affected.
class CollectionScreensTest : public PaymentsScreenFixture {
protected:
    CollectionScreensTest() { backend.on("GET", remittancesPath).reply(200, "[]"); }
    // The function set by saveInto captures this fixture, so leaving it in place would let a later
    // save write into a destroyed object.
    ~CollectionScreensTest() override { DesktopServices::chooseSaveFile = savedChooser; }

    // The file dialog answers with this path, noting the name it was offered.
    void saveInto(const QString& path) {
        // No dialog opens and nothing waits for a user. The path is captured by value because the
        // caller's reference may be gone when the screen asks.
        DesktopServices::chooseSaveFile = [this, path](QWidget*, const QString&,
                                                       const QString& fileName, const QString&) {
            offered = fileName;
            return path;
        };
    }

    // Goes in through the main menu's fourth row, {0, 3}. Callers assert on the result, so that a
    // menu whose rows have moved ends the test here and not in some later step.
    RemittancesViewController* openCobros() {
        openScene(QStringLiteral("MainMenuViewController"));
        driver().tapRow("menuTableView", {0, 3});
        return driver().topScreenAs<RemittancesViewController>();
    }

    QString offered;
    QTemporaryDir folder;

private:
    decltype(DesktopServices::chooseSaveFile) savedChooser = DesktopServices::chooseSaveFile;
};

// Each attempt mends the field refused before and breaks another, so each alert can be traced to
// one field: first the creditor identifier, then the IBAN, then the BIC. The last attempt, with
// nothing wrong, is the one that sends.
TEST_F(CollectionScreensTest, CreditorDataRefusesWrongCheckDigitsNamingTheFieldThenSaves) {
    backend.on("GET", "/api/centros/cobro/3").reply(404);
    backend.on("PUT", "/api/centros/cobro").reply(200);
    ASSERT_TRUE(openCobros());
    EXPECT_EQ(driver().rightBarButtonTitle(), "Datos");
    driver().tapRightBarButton();
    ASSERT_TRUE(driver().topScreenAs<CreditorDataViewController>());
    EXPECT_FALSE(driver().alert());  // none saved yet is no failure

    driver().type("titularField", QStringLiteral("Centro Deportivo Sur SL"));
    // The right digits are 77. The business code 000 takes no part in the check: B85626240
    // followed by ES00, with B as 11, E as 14 and S as 28, gives 1185626240142800, which leaves 21
    // when divided by 97, and 98 - 21 = 77.
    driver().type("creditorIdField", QStringLiteral("ES78000B85626240"));
    driver().type("ibanField", QStringLiteral("ES91 2100 0418 4502 0005 1332"));
    driver().tapRightBarButton();
    EXPECT_TRUE(isErrorAlert(driver().alert(),
                             "El identificador de acreedor no es válido: revise sus dígitos de "
                             "control",
                             "Cerrar"));
    driver().closeAlert();

    // Typed in lower case on purpose: the identifier is accepted and goes out in capitals in the
    // request further down.
    driver().type("creditorIdField", QStringLiteral("es77000b85626240"));
    // Only the last digit differs from the valid number. That adds 1000000 to the number the check
    // divides by 97, and so 27 to the remainder: 28 instead of the 1 a valid IBAN leaves.
    driver().type("ibanField", QStringLiteral("ES91 2100 0418 4502 0005 1333"));
    driver().tapRightBarButton();
    EXPECT_TRUE(isErrorAlert(driver().alert(),
                             "El IBAN no es válido: revise sus dígitos de control", "Cerrar"));
    driver().closeAlert();

    driver().type("ibanField", QStringLiteral("ES91 2100 0418 4502 0005 1332"));
    // Nine characters, between the two allowed lengths of 8 and 11.
    driver().type("bicField", QStringLiteral("CAIXESBB0"));
    driver().tapRightBarButton();
    EXPECT_TRUE(isErrorAlert(driver().alert(),
                             "El BIC no es válido: debe tener 8 u 11 letras y cifras", "Cerrar"));
    driver().closeAlert();
    EXPECT_TRUE(keysSent("PUT", "/api/centros/cobro").empty());  // nothing sent so far

    driver().type("bicField", QStringLiteral(""));
    driver().tapRightBarButton();
    expectSent("PUT", "/api/centros/cobro", 7,
               {{"idCentro", "3"},
                {"titular", "Centro Deportivo Sur SL"},
                {"identificadorAcreedor", "ES77000B85626240"},
                {"iban", "ES9121000418450200051332"},
                {"bic", ""}});
    EXPECT_TRUE(driver().topScreenAs<RemittancesViewController>());
}

TEST_F(CollectionScreensTest, SavedCreditorDataShowsTheIbanInGroups) {
    backend.on("GET", "/api/centros/cobro/3")
        .reply(200, json({{"idCentro", 3},
                          {"titular", "Centro Deportivo Sur SL"},
                          {"identificadorAcreedor", "ES77000B85626240"},
                          {"iban", "ES9121000418450200051332"},
                          {"bic", "CAIXESBBXXX"}})
                        .dump());
    openScene(QStringLiteral("CreditorDataViewController"));
    // The backend keeps the IBAN without spaces and the form groups it by fours; the identifier
    // and the BIC are shown as they came.
    EXPECT_EQ(driver().text("ibanField"), "ES91 2100 0418 4502 0005 1332");
    EXPECT_EQ(driver().text("creditorIdField"), "ES77000B85626240");
    EXPECT_EQ(driver().text("bicField"), "CAIXESBBXXX");
}

TEST_F(CollectionScreensTest, RemittancesListNewestFirstAndAFailedLoadSaysSo) {
    backend.on("GET", remittancesPath)
        .reply(200, json::array({remittanceJson(8, "2027-03-01"),
                                 remittanceJson(7, "2027-02-01", "cobrada")})
                        .dump());
    RemittancesViewController* list = openCobros();
    ASSERT_TRUE(list);
    auto* table = driver().widget<TableView>("tableView");
    ASSERT_EQ(table->numberOfRowsInSection(0), 2);
    // The month billed and the day of collection are separate values: the row names January from
    // mes and anio, though the money is collected in March.
    EXPECT_EQ(table->contentForRowAt({0, 0}).text, "Enero 2027 · cobro 1/3/2027");
    EXPECT_EQ(table->contentForRowAt({0, 1}).detailText, "23 recibos · 1.035,00 € · Cobrada");

    backend.on("GET", remittancesPath).reply(500);
    list->viewWillAppear(false);
    EXPECT_TRUE(isErrorAlert(driver().alert(),
                             "No se han podido cargar los datos del servidor. Inténtelo de nuevo.",
                             "Cerrar"));
    driver().closeAlert();
    // The rows of the first load are dropped, so old data cannot pass for current, and the empty
    // table says that loading failed instead of that there is nothing.
    EXPECT_EQ(table->numberOfRowsInSection(0), 0);
    EXPECT_EQ(table->emptyText(), loadFailureListText());
}

TEST_F(CollectionScreensTest, ARemittanceIsCollectedAndADebitReturnedWithItsReason) {
    backend.on("GET", remittancesPath)
        .reply(200, json::array({remittanceJson(7, "2020-02-03")}).dump());
    json whole = remittanceJson(7, "2020-02-03");
    whole["adeudos"] = json::array({debitJson(70, 41, "Ana Pérez", 45.5),
                                    debitJson(71, 42, "Luis Gil", 30, "devuelto", "AM04")});
    backend.on("GET", "/api/remesas/7").reply(200, whole.dump());
    backend.on("POST", "/api/remesas/7/cobrada").reply(200, "{}");
    backend.on("POST", "/api/remesas/adeudos/70/devolucion").reply(200, "{}");
    ASSERT_TRUE(openCobros());
    driver().tapRow("tableView", {0, 0});
    ASSERT_TRUE(driver().topScreenAs<RemittanceDetailsViewController>());
    auto* table = driver().widget<TableView>("tableView");
    ASSERT_EQ(table->numberOfRowsInSection(0), 2);
    EXPECT_EQ(table->contentForRowAt({0, 0}).detailText, "45,50 € · Enviado");
    EXPECT_EQ(table->contentForRowAt({0, 1}).detailText, "30,00 € · Devuelto: Saldo insuficiente");

    // Its collection day is past: it can be marked collected.
    driver().tap("collectedButton");
    expectSent("POST", "/api/remesas/7/cobrada", 7, json::object());
    EXPECT_FALSE(driver().alert());

    // The returned debit opens nothing; the other one the reasons.
    driver().tapRow("tableView", {0, 1});
    EXPECT_TRUE(driver().topScreenAs<RemittanceDetailsViewController>());
    driver().tapRow("tableView", {0, 0});
    ASSERT_TRUE(driver().topScreenAs<ReturnReasonViewController>());
    auto* picker = driver().widget<PickerView>("reasonPicker");
    const auto reasons = sepa::returnReasons();
    ASSERT_EQ(picker->numberOfRowsInComponent(0), static_cast<int>(reasons.size()));
    // The row is found by its code instead of a fixed number, so reasons may be added or
    // reordered. AM04 must stay in the list, as the loop ends on finding it.
    std::size_t am04 = 0;
    while (reasons[am04].code != "AM04") ++am04;
    EXPECT_EQ(picker->model()->index(static_cast<int>(am04), 0).data().toString(),
              "Saldo insuficiente");
    // A reason longer than the picker is wide wraps onto a taller row instead of being cut.
    std::size_t longest = 0;
    for (std::size_t i = 0; i < reasons.size(); ++i)
        if (reasons[i].words.size() > reasons[longest].words.size()) longest = i;
    // Item views may put their layout off until events are handled; doing it now gives visualRect
    // real row sizes to report.
    picker->doItemsLayout();
    const QRect longRow = picker->visualRect(picker->model()->index(static_cast<int>(longest), 0));
    const QRect shortRow = picker->visualRect(picker->model()->index(static_cast<int>(am04), 0));
    EXPECT_GT(longRow.height(), shortRow.height());
    EXPECT_LE(longRow.width(), picker->viewport()->width());
    driver().selectPickerRow("reasonPicker", static_cast<int>(am04));
    driver().tap("registerButton");
    expectSent("POST", "/api/remesas/adeudos/70/devolucion", 7, {{"motivo", "AM04"}});
    EXPECT_TRUE(driver().topScreenAs<RemittanceDetailsViewController>());
}

TEST_F(CollectionScreensTest, ARemittanceNotYetDueCannotBeMarkedCollected) {
    json whole = remittanceJson(9, "2999-02-01");
    whole["adeudos"] = json::array();
    backend.on("GET", "/api/remesas/9").reply(200, whole.dump());
    auto* details = qobject_cast<RemittanceDetailsViewController*>(
        storyboard()->instantiateViewController(QStringLiteral("RemittanceDetailsViewController")));
    ASSERT_TRUE(details);
    // Set before the push, because the screen uses it to ask for its remittance when it is shown.
    details->idRemesa = 9;
    openScene(QStringLiteral("RemittancesViewController"));
    driver().navigation()->pushViewController(details, false);
    EXPECT_FALSE(driver().widget<QPushButton>("collectedButton")->isEnabled());
    EXPECT_TRUE(driver().widget<QPushButton>("saveFileButton")->isEnabled());
}

TEST_F(CollectionScreensTest, SavingTheFileAgainWritesTheBackendsBytes) {
    json whole = remittanceJson(7, "2027-02-01");
    whole["adeudos"] = json::array();
    backend.on("GET", remittancesPath)
        .reply(200, json::array({remittanceJson(7, "2027-02-01")}).dump());
    backend.on("GET", "/api/remesas/7").reply(200, whole.dump());
    const std::string bytes = "<?xml version=\"1.0\"?><Document/>";
    backend.on("GET", "/api/remesas/7/fichero").reply(200, bytes);
    const QString path = folder.filePath(QStringLiteral("otra.xml"));
    saveInto(path);
    ASSERT_TRUE(openCobros());
    driver().tapRow("tableView", {0, 0});
    driver().tap("saveFileButton");
    // The proposed name takes the month billed, 2027-01, and not the month of collection, which is
    // February.
    EXPECT_EQ(offered, inDocumentsFolder(QStringLiteral("remesa-2027-01.xml")));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(), bytes);
    ASSERT_TRUE(driver().alert());
    // The 23 and the total come from the remittance's own fields; the answer's list of debits is
    // empty here.
    EXPECT_EQ(driver().alert()->message,
              QStringLiteral("Remesa de 23 recibos, 1.035,00 €, guardada en ") + path);
}

TEST_F(CollectionScreensTest, ThePreviewTotalsTheIncludedAndGeneratesTheFile) {
    const QDate today = QDate::currentDate();
    const int month = today.month();
    const int year = today.year();
    // Five clients to cover the outcomes checked below: 41 and 42 are included, 43 has no mandate,
    // 44 has a cancelled one and 45 has already been sent in a remittance.
    servePending(month, year,
                 json::array({client_lists_test::paymentJson(0, 41, "Pérez García"),
                              client_lists_test::paymentJson(0, 42, "Gil Sanz"),
                              client_lists_test::paymentJson(0, 43, "Ruiz Mora"),
                              client_lists_test::paymentJson(0, 44, "Vega Ortiz"),
                              client_lists_test::paymentJson(0, 45, "Luna Paz")}));
    backend.on("GET", "/api/abonados/mandato/41").reply(200, mandateJson(41).dump());
    backend.on("GET", "/api/abonados/mandato/42").reply(200, mandateJson(42).dump());
    backend.on("GET", "/api/abonados/mandato/43").reply(404);
    backend.on("GET", "/api/abonados/mandato/44").reply(200, mandateJson(44, "anulado").dump());
    backend.on("GET", "/api/abonados/mandato/45").reply(200, mandateJson(45).dump());
    // The two included clients are the ones given a fee; they make up the total, 45.50 + 30 =
    // 75.50.
    backend.on("GET", "/api/cuotas/41").reply(200, client_lists_test::receiptJson(45.5).dump());
    backend.on("GET", "/api/cuotas/42").reply(200, client_lists_test::receiptJson(30).dump());
    // Client 45 is in a remittance of the month already.
    json sent = remittanceJson(6, "2027-02-01");
    sent["mes"] = month;
    sent["anio"] = year;
    // Answered before the debits are added, so the list carries the summary and the client in it
    // is found only by asking for remittance 6.
    backend.on("GET", remittancesPath).reply(200, json::array({sent}).dump());
    sent["adeudos"] = json::array({debitJson(60, 45, "Luna Paz", 30)});
    backend.on("GET", "/api/remesas/6").reply(200, sent.dump());

    openPendingOf(month, year);
    driver().tap("remittanceButton");
    auto* preview = driver().topScreenAs<RemittancePreviewController>();
    ASSERT_TRUE(preview);
    auto* table = driver().widget<TableView>("tableView");
    EXPECT_THAT(
        client_lists_test::tableContents(*table),
        ElementsAre(
            client_lists_test::TableSection{"Incluidos", {"Pérez García, Ana", "Gil Sanz, Ana"}},
            client_lists_test::TableSection{
                "Excluidos", {"Ruiz Mora, Ana", "Vega Ortiz, Ana", "Luna Paz, Ana"}}));
    EXPECT_EQ(table->contentForRowAt({0, 0}).detailText, "45,50 €");
    EXPECT_EQ(table->contentForRowAt({1, 0}).detailText, "sin mandato");
    EXPECT_EQ(table->contentForRowAt({1, 1}).detailText, "mandato anulado");
    EXPECT_EQ(table->contentForRowAt({1, 2}).detailText, "ya en una remesa");
    EXPECT_EQ(driver().text("totalLabel"), "Total: 2 recibos · 75,50 €");
    const auto offeredDay = dayOf(driver().widget<DatePicker>("collectionDatePicker")->date());
    // The expected day is computed, since a fixed date would be right on one day only: it is two
    // TARGET business days after today, which leaves out weekends and the calendar's holidays.
    EXPECT_EQ(offeredDay, sepa::targetBusinessDaysAfter(dayOf(system_clock::now()), 2));

    // Registered only now because the answer repeats the day the picker offered. Its idRemesa, 8,
    // is what leads the screen to the path of the file below.
    backend.on("POST", "/api/remesas/crear")
        .reply(200, json({{"idRemesa", 8},
                          {"mes", month},
                          {"anio", year},
                          {"fechaCobro", isoDayText(offeredDay)},
                          {"numeroAdeudos", 2},
                          {"total", 75.5},
                          {"excluidos", json::array()}})
                        .dump());
    backend.on("GET", "/api/remesas/8/fichero").reply(200, "<Document/>");
    const QString path = folder.filePath(QStringLiteral("remesa.xml"));
    saveInto(path);
    driver().tap("generateButton");
    EXPECT_EQ(offered, inDocumentsFolder(QString::fromStdString(remittanceFileName(month, year))));
    // The request names the center, month, year and day but not the clients; which payments go in
    // is left to the backend, whose answer can list some as excluded.
    expectSent("POST", "/api/remesas/crear", 7,
               {{"idCentro", "3"},
                {"mes", std::to_string(month)},
                {"anio", std::to_string(year)},
                {"fechaCobro", isoDayText(offeredDay)}});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "<Document/>");
    ASSERT_TRUE(driver().alert());
    EXPECT_EQ(driver().alert()->message,
              QStringLiteral("Remesa de 2 recibos, 75,50 €, guardada en ") + path);
}

TEST_F(CollectionScreensTest, ARefusedCollectionDayIsToldAndNoFileWritten) {
    const QDate today = QDate::currentDate();
    servePending(today.month(), today.year(),
                 json::array({client_lists_test::paymentJson(0, 41, "Pérez García")}));
    backend.on("GET", "/api/abonados/mandato/41").reply(200, mandateJson(41).dump());
    backend.on("GET", "/api/cuotas/41").reply(200, client_lists_test::receiptJson(45.5).dump());
    backend.on("POST", "/api/remesas/crear").reply(400);
    const QString path = folder.filePath(QStringLiteral("remesa.xml"));
    // A path is ready to be chosen, so a missing file at the end cannot be put down to a cancelled
    // dialog.
    saveInto(path);
    openPendingOf(today.month(), today.year());
    driver().tap("remittanceButton");
    driver().tap("generateButton");
    EXPECT_TRUE(isErrorAlert(driver().alert(), QString::fromStdString(remittanceRefusalText(400)),
                             "Cerrar"));
    EXPECT_FALSE(QFile::exists(path));
}

}  // namespace
