// SPDX-License-Identifier: Apache-2.0
// The payments list's money: the month's summary, the months a pending client owes, the reminder
// through the mail program and the export of the month to a CSV file.

#include "screens/controllers/DesktopServices.h"
#include "tests/screens/PaymentsScreenFixture.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace client_lists_test;
using ::testing::ElementsAre;

// Checks the money side of the payments list by scripting backend answers for November 2026,
// opening the list through the inherited steps and tapping its buttons. What the screen sends out
// is caught in three places: labels and alerts on screen, links handed to the desktop's opener,
// and a CSV file in a temporary folder. The opener and the file chooser are shared, replaceable
// functions, so the fixture keeps the earlier ones and puts them back when each test ends. A test
// scripts a path again when it needs another answer than the constructor's, and does so before the
// step that requests it.
Json withEmail(Json client, const std::string& email) {
    client["email"] = email;
    return client;
}

class PaymentsMoneyScreenTest : public PaymentsScreenFixture {
protected:
    // The three pending clients differ on purpose. Ana (3) has an email and owes three months, Eva
    // Gómez (6) has an empty email and no entry among the debts, and Sara (5) has an email and
    // owes one month.
    PaymentsMoneyScreenTest() {
        servePaid(11, 2026, Json::array({paymentJson(70, clientJson(1, "Ruiz", "Eva"), 11, 2026)}));
        servePending(
            11, 2026,
            Json::array(
                {paymentJson(0, withEmail(clientJson(3, "Pérez García", "Ana"), "ana@correo.es"),
                             11, 2026),
                 paymentJson(0, withEmail(clientJson(6, "Gómez", "Eva"), ""), 11, 2026),
                 paymentJson(0, withEmail(clientJson(5, "Ávila", "Sara"), "sara@correo.es"), 11,
                             2026)}));
        // The counts do not match the lists, 23 paid against one row and 17 pending against three,
        // so the labels can only pass by using this answer rather than counting rows. One amount
        // is written as an integer and the other with a decimal, and both must come out with two
        // decimals.
        backend.on("GET", "/api/pagos/resumen/3/11/2026")
            .reply(200, R"({"pagados": 23, "importePagado": 1035, "pendientes": 17,)"
                        R"( "importePendiente": 765.0})");
        // A braced list whose items are all pairs starting with a string becomes a JSON object,
        // which is why the lists of months and of clients are spelled out with Json::array.
        backend.on("GET", "/api/pagos/deudas/3")
            .reply(200, Json::array({{{"idAbonado", 3},
                                      {"meses", Json::array({{{"mes", 9}, {"anio", 2026}},
                                                             {{"mes", 10}, {"anio", 2026}},
                                                             {{"mes", 11}, {"anio", 2026}}})}},
                                     {{"idAbonado", 5},
                                      {"meses", Json::array({{{"mes", 11}, {"anio", 2026}}})}}})
                            .dump());
        backend.on("GET", "/api/remesas/centro/3").reply(200, "[]");  // nobody is debited
        // Records the link instead of starting a mail program; returning true tells the screen
        // that it opened. The lambda holds this, so it must not outlive the fixture.
        DesktopServices::openUrl = [this](const QUrl& url) {
            opened.push_back(url);
            return true;
        };
    }
    // The replaced functions refer to this fixture or to locals of a test, so leaving them in
    // place would give the next test dangling references.
    ~PaymentsMoneyScreenTest() override {
        DesktopServices::openUrl = savedOpener;
        DesktopServices::chooseSaveFile = savedChooser;
    }

    std::vector<TableSection> shown() {
        return tableContents(*driver().widget<TableView>("tableView"));
    }
    // isVisibleTo asks whether the button would show if its parent did, so the answer does not
    // depend on the window being on display. A button that is not found counts as not shown.
    bool remindShown() {
        auto* button = driver().widget<QPushButton>("remindButton");
        return button && button->isVisibleTo(button->parentWidget());
    }

    std::vector<QUrl> opened;
    // Member initialisers run before the constructor's body, so these two copies are taken before
    // openUrl is replaced there.
    const decltype(DesktopServices::openUrl) savedOpener = DesktopServices::openUrl;
    const decltype(DesktopServices::chooseSaveFile) savedChooser = DesktopServices::chooseSaveFile;
};

TEST_F(PaymentsMoneyScreenTest, TheMonthsSummaryAndTheMonthsOwedAreShown) {
    openPendingOf(11, 2026);
    EXPECT_EQ(driver().text("paidSummaryLabel"), "Pagados: 23 · 1.035,00 €");
    EXPECT_EQ(driver().text("pendingSummaryLabel"), "Pendientes: 17 · 765,00 €");
    // Sections follow the character code of the initial, not the Spanish alphabet, so Á comes
    // after P. Only Ana gets a suffix: Sara's single month and Eva's missing entry both leave the
    // bare name.
    EXPECT_THAT(shown(), ElementsAre(TableSection{"G", {"Gómez, Eva"}},
                                     TableSection{"P", {"Pérez García, Ana · 3 meses"}},
                                     TableSection{"Á", {"Ávila, Sara"}}));
    EXPECT_TRUE(remindShown());
    // The reminder belongs to the pending segment, so its button goes away with it.
    driver().tapSegment("segmentController", PaymentsViewController::paidSegment);
    EXPECT_THAT(shown(), ElementsAre(TableSection{"R", {"Ruiz, Eva"}}));  // paid: no months
    EXPECT_FALSE(remindShown());
}

TEST_F(PaymentsMoneyScreenTest, ASummaryThatCannotBeLoadedLeavesTheLinesEmptyWithTheLoadAlert) {
    const QDate today = QDate::currentDate();
    // Opened directly, the list shows the current month, so it is that month's summary that has to
    // fail, in place of the empty one the base fixture serves.
    backend
        .on("GET", "/api/pagos/resumen/3/" + std::to_string(today.month()) + "/" +
                       std::to_string(today.year()))
        .reply(404);
    openScene(QStringLiteral("PaymentsViewController"));
    const auto alert = driver().alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message,
              "No se han podido cargar los datos del servidor. Inténtelo de nuevo.");
    driver().closeAlert();
    // A failed summary leaves the lines blank. Zeros would read as a real answer, as a month
    // without payments gives "Pagados: 0 · 0,00 €".
    EXPECT_EQ(driver().text("paidSummaryLabel"), "");
    EXPECT_EQ(driver().text("pendingSummaryLabel"), "");
}

TEST_F(PaymentsMoneyScreenTest, DebtsThatCannotBeLoadedShowTheLoadAlertAndNoMonthsOwed) {
    const QDate today = QDate::currentDate();
    // The path decides which month the row is served for; the 11/2026 inside the payment plays no
    // part in what is checked here.
    servePending(today.month(), today.year(),
                 Json::array({paymentJson(0, clientJson(3, "Pérez García", "Ana"), 11, 2026)}));
    // Replaces the constructor's answer, in which client 3 owes three months and would be shown
    // with "· 3 meses".
    backend.on("GET", "/api/pagos/deudas/3").reply(500);
    openScene(QStringLiteral("PaymentsViewController"));  // the month's lists load, the debts not
    const auto alert = driver().alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message,
              "No se han podido cargar los datos del servidor. Inténtelo de nuevo.");
    driver().closeAlert();
    driver().tapSegment("segmentController", PaymentsViewController::pendingSegment);
    // The client is still listed, only without the months owed.
    EXPECT_THAT(shown(), ElementsAre(TableSection{"P", {"Pérez García, Ana"}}));
    // The summary does not depend on the debts: the zeros are the base fixture's empty summary,
    // loaded although the debts failed.
    EXPECT_EQ(driver().text("paidSummaryLabel"), "Pagados: 0 · 0,00 €");
}

TEST_F(PaymentsMoneyScreenTest, RemindWritesToThePendingClientsInBccAndNamesThoseWithoutEmail) {
    openPendingOf(11, 2026);
    driver().tap("remindButton");

    // Both clients share one message, so a single link is opened.
    ASSERT_EQ(opened.size(), 1u);
    const QUrl& link = opened[0];
    // The encoded form is compared because it is what the mail program receives: spaces as %20 and
    // the slash of 11/2026 as %2F, while the comma between addresses stays literal. The visible
    // recipient is the centre's address; the clients go in bcc, where they do not see each other.
    EXPECT_TRUE(link.toString(QUrl::FullyEncoded)
                    .startsWith("mailto:norte@example.com?bcc=ana@correo.es,sara@correo.es"
                                "&subject=Cuota%20pendiente%20de%2011%2F2026&body="))
        << link.toString(QUrl::FullyEncoded).toStdString();
    const QUrlQuery query(link);
    EXPECT_EQ(query.queryItemValue("subject", QUrl::FullyDecoded), "Cuota pendiente de 11/2026");
    EXPECT_EQ(query.queryItemValue("body", QUrl::FullyDecoded),
              "Hola:\n\nSegún nuestros registros, la cuota de 11/2026 está pendiente de pago. Le "
              "agradeceríamos que la abonara en cuanto le sea posible. Si ya la ha pagado, le "
              "rogamos que disculpe este mensaje.\n\nMuchas gracias y un saludo,\nCentro Norte");
    const auto alert = driver().alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "Recordar");
    // The client without an address is reported after the link is opened, and does not hold back
    // the message to the others.
    EXPECT_EQ(alert->message, "Sin email: Gómez, Eva");
    EXPECT_EQ(alert->button, "Cerrar");
}

// Ana is in the month's remittance (collected on 1/12/2026), Sara is not: Sara is asked to pay,
// Ana told of her debit.
TEST_F(PaymentsMoneyScreenTest, RemindTellsAClientInARemittanceTheAmountAndDayOfHerDebit) {
    // The remittance as the centre's list gives it, with totals but no individual debits.
    const Json remittance = {
        {"idRemesa", 7},      {"mes", 11},     {"anio", 2026},        {"fechaCobro", "2026-12-01"},
        {"numeroAdeudos", 1}, {"total", 45.5}, {"estado", "enviada"}, {"devueltos", 0}};
    // The detail answer is a copy with the debits added, so the list answer stays without them.
    // The screen must request remittance 7 itself to learn that client 3 is in it.
    Json whole = remittance;
    whole["adeudos"] = Json::array({{{"idAdeudo", 70},
                                     {"idAbonado", 3},
                                     {"titular", "Ana Pérez García"},
                                     {"importe", 45.5},
                                     {"referencia", "MANDATO-3-1"},
                                     {"secuencia", "FRST"},
                                     {"endToEndId", "R7-70"},
                                     {"estado", "enviado"},
                                     {"motivo", nullptr}}});
    // Takes the place of the constructor's empty list, and must be set before the button is
    // tapped.
    backend.on("GET", "/api/remesas/centro/3").reply(200, Json::array({remittance}).dump());
    backend.on("GET", "/api/remesas/7").reply(200, whole.dump());
    openPendingOf(11, 2026);
    driver().tap("remindButton");

    // Two messages, the request to pay first and the debit notice second; the indexes below rely
    // on that order.
    ASSERT_EQ(opened.size(), 2u);
    const QUrlQuery toPay(opened[0]);
    // Ana is pending too, but her debit takes her out of the request to pay.
    EXPECT_EQ(toPay.queryItemValue("bcc", QUrl::FullyDecoded), "sara@correo.es");
    EXPECT_EQ(toPay.queryItemValue("subject", QUrl::FullyDecoded), "Cuota pendiente de 11/2026");
    const QUrlQuery notice(opened[1]);
    EXPECT_EQ(notice.queryItemValue("bcc", QUrl::FullyDecoded), "ana@correo.es");
    EXPECT_EQ(notice.queryItemValue("subject", QUrl::FullyDecoded),
              "Aviso de cargo de la cuota de 11/2026");
    // The notice is built from the remittance: 2026-12-01 becomes 1/12/2026, 45.5 becomes 45,50 €
    // and month 11 of 2026 becomes "noviembre 2026".
    EXPECT_EQ(notice.queryItemValue("body", QUrl::FullyDecoded),
              "Hola:\n\nLe informamos de que el 1/12/2026 se cargará en su cuenta el recibo de "
              "45,50 € de la cuota de noviembre 2026. No necesita hacer nada más.\n\nMuchas "
              "gracias y un saludo,\nCentro Norte");
    EXPECT_EQ(driver().alert()->message, "Sin email: Gómez, Eva");
}

// Without the month's debits it cannot tell who is to pay: nobody is written to.
TEST_F(PaymentsMoneyScreenTest, RemindWritesToNobodyWhenTheRemittancesCannotBeLoaded) {
    openPendingOf(11, 2026);
    // Opening the list does not request the remittances, so a failure set at this point is met by
    // the reminder alone.
    backend.on("GET", "/api/remesas/centro/3").reply(500);
    driver().tap("remindButton");

    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(isErrorAlert(driver().alert(),
                             "No se han podido cargar los datos del servidor. Inténtelo de nuevo.",
                             "Cerrar"));
}

TEST_F(PaymentsMoneyScreenTest, AMailProgramThatCannotBeOpenedIsSaidSoInsteadOfWhoHasNoEmail) {
    // Still records the link but reports failure, so the test can tell an attempt that failed from
    // no attempt.
    DesktopServices::openUrl = [this](const QUrl& url) {
        opened.push_back(url);
        return false;
    };
    openPendingOf(11, 2026);
    driver().tap("remindButton");

    EXPECT_EQ(opened.size(), 1u);
    // Eva Gómez still lacks an email here, but the error takes the place of the "Sin email"
    // message.
    EXPECT_TRUE(
        isErrorAlert(driver().alert(), "No se ha podido abrir el programa de correo", "Cerrar"));
}

// A backend that sends no amounts: each client's fee as it is now, an empty cell without one.
TEST_F(PaymentsMoneyScreenTest, ExportWritesTheMonthsPaidThenPendingClientsWithTheirAmounts) {
    // Fees are served for clients 1, 3 and 5 but not for 6, whose row must end with an empty
    // amount.
    backend.on("GET", "/api/cuotas/1")
        .reply(200, R"({"idAbonado": 1, "importe": 30, "periodicidad": "Mensual"})");
    backend.on("GET", "/api/cuotas/3")
        .reply(200, R"({"idAbonado": 3, "importe": 45.5, "periodicidad": "Mensual"})");
    backend.on("GET", "/api/cuotas/5")
        .reply(200, R"({"idAbonado": 5, "importe": 1200, "periodicidad": "Anual"})");
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QString path = folder.filePath(QStringLiteral("pagos.csv"));
    QString suggested;
    // Stands in for the save dialog: it keeps the name it was offered and answers with a path in
    // the temporary folder. It captures locals by reference, so it is usable only while this test
    // runs.
    DesktopServices::chooseSaveFile = [&](QWidget*, const QString&, const QString& fileName,
                                          const QString&) {
        suggested = fileName;
        return path;
    };
    openPendingOf(11, 2026);
    driver().tap("exportButton");

    // The suggestion joins the user's documents folder with the list's month and year. The file
    // itself goes to the path the chooser returned.
    EXPECT_EQ(suggested, QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                             .filePath(QStringLiteral("pagos-11-2026.csv")));
    QFile file(path);
    // Opened without text mode, so the line endings are compared as the bytes on disk.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The byte order mark is a literal of its own because the E of "Estado" is a hexadecimal digit
    // and would be read as part of the last escape. Pending rows keep the backend's order, Pérez,
    // Gómez, Ávila, not that of the sections on screen. The yearly fee is written whole, as
    // 1200,00, without the thousands point the summary label uses.
    EXPECT_EQ(file.readAll().toStdString(),
              "\xEF\xBB\xBF"
              "Estado;Apellidos;Nombre;Email;Teléfono;Mes;Año;Importe\r\n"
              "Pagado;Ruiz;Eva;ana@example.com;600111222;11;2026;30,00\r\n"
              "Pendiente;Pérez García;Ana;ana@correo.es;600111222;11;2026;45,50\r\n"
              "Pendiente;Gómez;Eva;;600111222;11;2026;\r\n"
              "Pendiente;Ávila;Sara;sara@correo.es;600111222;11;2026;1200,00\r\n");
}

// Eva Ruiz paid 25 € for December; her fee has been 30 € since. The file keeps what she paid,
// and the amounts due as the pending list gives them, without asking for any fee.
TEST_F(PaymentsMoneyScreenTest, ExportWritesTheStoredAmountsWhateverTheFeesAreNow) {
    // Takes the payment by value, so each call returns its own copy with the amount added.
    const auto withAmount = [](Json payment, Json importe) {
        payment["importe"] = std::move(importe);
        return payment;
    };
    servePaid(
        12, 2026,
        Json::array({withAmount(paymentJson(71, clientJson(1, "Ruiz", "Eva"), 12, 2026), 25)}));
    // Eva Gómez's amount is zero, not absent: it must be written as 0,00, unlike the empty cell of
    // a client without a fee.
    servePending(
        12, 2026,
        Json::array(
            {withAmount(
                 paymentJson(0, withEmail(clientJson(3, "Pérez García", "Ana"), "ana@correo.es"),
                             12, 2026),
                 45.5),
             withAmount(paymentJson(0, withEmail(clientJson(6, "Gómez", "Eva"), ""), 12, 2026),
                        0)}));
    // The constructor covers November only, so December needs its own summary as well as its
    // lists.
    serveEmptySummary(12, 2026);
    // A fee that differs from the 25 paid is on offer, so using it by mistake would show up as
    // 30,00 in the file.
    backend.on("GET", "/api/cuotas/1")
        .reply(200, R"({"idAbonado": 1, "importe": 30, "periodicidad": "Mensual"})");
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QString path = folder.filePath(QStringLiteral("pagos.csv"));
    DesktopServices::chooseSaveFile = [&](QWidget*, const QString&, const QString&,
                                          const QString&) { return path; };
    openPendingOf(12, 2026);
    // Taken after the list has loaded, so that the requests listed from here on are the export's
    // own.
    const std::size_t before = backend.requests().size();
    driver().tap("exportButton");

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(),
              "\xEF\xBB\xBF"
              "Estado;Apellidos;Nombre;Email;Teléfono;Mes;Año;Importe\r\n"
              "Pagado;Ruiz;Eva;ana@example.com;600111222;12;2026;25,00\r\n"
              "Pendiente;Pérez García;Ana;ana@correo.es;600111222;12;2026;45,50\r\n"
              "Pendiente;Gómez;Eva;;600111222;12;2026;0,00\r\n");
    // The export requests both lists afresh, paid then pending, whichever segment is shown, and no
    // fee, since every payment carries its amount.
    EXPECT_THAT(requestLines(before),
                ElementsAre("GET " + paidPath(12, 2026), "GET " + pendingPath(12, 2026)));
    // Then the screen says where the file went.
    ASSERT_TRUE(driver().alert());
    EXPECT_EQ(driver().alert()->message, QStringLiteral("Exportado a ") + path);
    EXPECT_EQ(driver().alertCount(), 1);
}

}  // namespace
