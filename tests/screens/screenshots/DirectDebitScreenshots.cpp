// SPDX-License-Identifier: Apache-2.0
// The direct-debit screens: "Cobros" with a remittance of last month, that remittance's debits,
// the reasons a debit can be returned for, the centre's creditor data, and the preview of this
// month's remittance from the pending payments. What they show is made first through the
// backend's own operations, as the manager would: the creditor data, mandates of some pending
// clients (one of them cancelled) and the remittance.

#include "model/sepa/CollectionDays.h"
#include "model/sepa/ReturnReason.h"
#include "model/sepa/TargetCalendar.h"
#include "screens/controllers/RemittanceDetailsViewController.h"
#include "screens/controllers/RemittancePreviewController.h"
#include "screens/controllers/RemittancesViewController.h"
#include "screens/controllers/ReturnReasonViewController.h"
#include "screens/logic/CollectionTexts.h"
#include "screens/logic/SignedInUser.h"
#include "screens/toolkit/DatePicker.h"
#include "screens/toolkit/PickerView.h"
#include "services/CenterService.h"
#include "services/CreditorDataService.h"
#include "services/MandateService.h"
#include "services/PaymentsService.h"
#include "services/RemittancesService.h"
#include "tests/screens/ClientListsTestSupport.h"
#include "tests/screens/screenshots/ScreenshotFixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <string>
#include <vector>

namespace {

using namespace std::chrono;
using client_lists_test::tableContents;
using client_lists_test::TableSection;

// Each scenario makes its data through the services first and only then drives the screens,
// checking their texts before the pictures are saved. SetUp() signs in and leaves the user, the
// centre's id and the stored creditor data, which the later service calls take. pendingClients()
// tells who owes a month and giveMandate() gives one of those clients a mandate; the tests combine
// the two and compare the tables with the names they chose. All dates come from one reading of
// today, so the collection day sent to the backend is the one expected on the screens.
constexpr int paymentsRow = 2;
constexpr int collectionsRow = 3;
// The payments screen's segments count from 0: the paid ones, then the pending ones.
constexpr int pendingSegment = 1;

// Accounts whose check digits are right, the national ones too.
constexpr const char* creditorIban = "ES7000491500010512345678";
// Taken by position: the scenario with two remittances uses all six, three for each month, and the
// preview uses the first four. A longer scenario needs more of them here.
constexpr std::array clientIbans = {"ES8001822370440201234567", "ES3420381234666000123456",
                                    "ES1800810200210123456789", "ES3020858001043300456789",
                                    "ES9101280010900500001234", "ES7430580900762712345678"};

// Surnames first, as the preview's table lists a client: "Ruiz" and "Eva" give "Ruiz, Eva".
QString listedName(const Client& client) {
    return QString::fromStdString(std::string(client.apellidos) + ", " +
                                  std::string(client.nombre));
}

// Adds to the screenshot fixture a manager already signed in, a centre with creditor data, and the
// dates the scenarios share.
class DirectDebitScreenshots : public ScreenshotFixture {
protected:
    // A fatal assertion leaves only the function it fails in, hence the checks after the two
    // calls: without the first, sign-in would use a driver that was never created.
    void SetUp() override {
        ScreenshotFixture::SetUp();
        if (HasFatalFailure()) return;
        signInAsDemoManager();
        if (HasFatalFailure()) return;
        const std::optional<UserId> signedIn = signedInUserId();
        ASSERT_TRUE(signedIn);
        user = *signedIn;
        const Loaded<CenterRef> center = CenterService::getCenter(user);
        ASSERT_TRUE(center) << center.status();
        centre = CenterId((*center)->idCentro);

        CreditorData creditor;
        creditor.idCentro = centre.value;
        creditor.titular = "Centro Deportivo Demo SL";
        creditor.identificadorAcreedor = "ES77000B85626240";
        creditor.iban = creditorIban;
        creditor.bic = "BSCHESMMXXX";
        const Sent saved = CreditorDataService::putCreditorData(user, creditor);
        ASSERT_TRUE(saved) << saved.status;
    }

    // The clients who have not paid that month, in the backend's order.
    std::vector<ClientRef> pendingClients(year_month month) {
        // The service takes the month and the year as plain numbers, the month first: March 2027
        // goes as 3 and 2027.
        const Loaded<std::vector<PaymentRef>> pending = PaymentsService::getPendingPayments(
            centre, user, static_cast<unsigned>(month.month()), static_cast<int>(month.year()));
        // ASSERT_* needs a function that returns void, so a failed load is recorded here and the
        // caller gets an empty list.
        EXPECT_TRUE(pending) << pending.status();
        std::vector<ClientRef> clients;
        if (pending) {
            // One client for each pending payment, with no removal of duplicates; the order stays
            // as received because the preview scenario compares rows by it.
            for (const PaymentRef& payment : *pending) clients.push_back(payment->idAbonado);
        }
        return clients;
    }

    // The client's mandate, signed last week with the account holder of the client's own name.
    void giveMandate(const Client& client, const char* iban) {
        Mandate mandate;
        mandate.idAbonado = client.idAbonado;
        mandate.titular = std::string(client.nombre) + " " + std::string(client.apellidos);
        mandate.iban = iban;
        // A year_month_day has no arithmetic in days, so the sum goes through sys_days and crosses
        // months correctly: 3 March 2027 gives 24 February 2027.
        mandate.fechaFirma = year_month_day(sys_days(today) - days(7));
        const Loaded<Mandate> saved = MandateService::putMandate(user, mandate);
        // On failure this leaves giveMandate() alone; the calling test is marked as failed but
        // goes on.
        ASSERT_TRUE(saved) << saved.status();
        EXPECT_TRUE(saved->active());
    }

    void openMenuRow(int row) { driver().tapRow("menuTableView", {0, row}); }

    // Zero until SetUp() has the real ids; the helpers above must not be called before that.
    UserId user{0};
    CenterId centre{0};
    // Read once when the fixture is built, so a midnight during the scenario cannot split the
    // dates. The two members below are computed from it, and members are initialised in the order
    // of declaration, so it must stay above them.
    const year_month_day today = sepa::localToday();
    const year_month thisMonth = today.year() / today.month();
    // The earliest day a debit can be collected on: two TARGET business days ahead.
    const year_month_day collectionDay = sepa::targetBusinessDaysAfter(today, 2);
};

TEST_F(DirectDebitScreenshots, RemittancesTheDebitsOfOneAndTheReasonsOfAReturn) {
    // The debtors of the two months before who have paid this one: their fees of each month go
    // by debit, the older month first.
    const std::vector<ClientRef> owingNow = pendingClients(thisMonth);
    // Runs on through both months, so no account is used twice: 0 to 2 for the older month, 3 to 5
    // for last month.
    std::size_t accounts = 0;
    QStringList holders;  // of the newest remittance
    // Subtracting months carries over the year: in January 2027 these are November and December
    // 2026. The order matters, as the list is expected to show the remittance made last in its
    // first row.
    for (const year_month month : {thisMonth - months(2), thisMonth - months(1)}) {
        std::vector<ClientRef> debtors;
        for (const ClientRef& client : pendingClients(month)) {
            const bool stillOwing = std::any_of(
                owingNow.begin(), owingNow.end(),
                [&](const ClientRef& other) { return other->idAbonado == client->idAbonado; });
            // Three for each month, the number that the accounts, numeroAdeudos and the "3
            // recibos" texts below all count on.
            if (!stillOwing && debtors.size() < 3) debtors.push_back(client);
        }
        ASSERT_EQ(debtors.size(), 3u) << "the demo has too few debtors of a past month";
        // Drops the older month's names, so that after the loop the list holds those of the
        // remittance opened below.
        holders.clear();
        for (const ClientRef& debtor : debtors) {
            // Mandates come before the remittance is created: the preview scenario shows a client
            // without one among the excluded.
            giveMandate(*debtor, clientIbans.at(accounts++));
            holders << QString::fromStdString(std::string(debtor->nombre) + " " +
                                              std::string(debtor->apellidos));
        }
        Remittance order;
        order.idCentro = centre.value;
        order.mes = static_cast<unsigned>(month.month());
        order.anio = static_cast<int>(month.year());
        order.fechaCobro = collectionDay;
        const Loaded<Remittance> made = RemittancesService::createRemittance(user, order);
        ASSERT_TRUE(made) << made.status();
        EXPECT_EQ(made->numeroAdeudos, 3);
    }

    openMenuRow(collectionsRow);
    ASSERT_TRUE(driver().topScreenAs<RemittancesViewController>());
    auto* remittances = driver().widget<TableView>("tableView");
    ASSERT_EQ(remittances->numberOfRowsInSection(0), 2);
    for (int row = 0; row < 2; ++row) {
        const TableViewCellContent shown = remittances->contentForRowAt({0, row});
        EXPECT_TRUE(
            shown.text.endsWith(QString::fromStdString(" · cobro " + shortDayText(collectionDay))))
            << shown.text.toStdString();
        // The start and the end are checked; what stands between them is left open.
        EXPECT_TRUE(shown.detailText.startsWith("3 recibos · ")) << shown.detailText.toStdString();
        EXPECT_TRUE(shown.detailText.endsWith(" · Enviada")) << shown.detailText.toStdString();
    }
    save("collections");

    driver().tapRow("tableView", {0, 0});
    // The newest first: last month's.
    ASSERT_TRUE(driver().topScreenAs<RemittanceDetailsViewController>());
    auto* debits = driver().widget<TableView>("tableView");
    // Fatal, because front() below needs a section to exist.
    ASSERT_EQ(debits->numberOfSections(), 1);
    QStringList shown = tableContents(*debits).front().rows;
    // Both lists are sorted, so the comparison is about who is in the remittance and not about the
    // order of its rows.
    shown.sort();
    holders.sort();
    EXPECT_EQ(shown, holders);
    for (int row = 0; row < debits->numberOfRowsInSection(0); ++row)
        EXPECT_TRUE(debits->contentForRowAt({0, row}).detailText.endsWith(" · Enviado")) << row;
    // Not due yet: it cannot be marked collected, its file can be saved again.
    EXPECT_FALSE(driver().widget<QPushButton>("collectedButton")->isEnabled());
    EXPECT_TRUE(driver().widget<QPushButton>("saveFileButton")->isEnabled());
    save("remittance-debits");

    // Read before the tap, while the debits table is still the screen on top.
    const QString firstHolder = debits->contentForRowAt({0, 0}).text;
    driver().tapRow("tableView", {0, 0});
    ASSERT_TRUE(driver().topScreenAs<ReturnReasonViewController>());
    EXPECT_TRUE(driver().text("debitLabel").startsWith(firstHolder + " · "));
    auto* reasons = driver().widget<PickerView>("reasonPicker");
    ASSERT_EQ(reasons->numberOfRowsInComponent(0), static_cast<int>(sepa::returnReasons().size()));
    // The words are passed with their length, so they need no null at their end.
    EXPECT_EQ(
        reasons->model()->index(0, 0).data().toString(),
        QString::fromUtf8(sepa::returnReasons().front().words.data(),
                          static_cast<qsizetype>(sepa::returnReasons().front().words.size())));
    save("debit-return-reasons");
}

TEST_F(DirectDebitScreenshots, CreditorData) {
    openMenuRow(collectionsRow);
    driver().tapRightBarButton();
    EXPECT_FALSE(driver().alert());
    EXPECT_EQ(driver().text("titularField"), "Centro Deportivo Demo SL");
    EXPECT_EQ(driver().text("creditorIdField"), "ES77000B85626240");
    // Sent without spaces and shown in groups of four: the 24 characters of creditorIban make six
    // groups.
    EXPECT_EQ(driver().text("ibanField"), "ES70 0049 1500 0105 1234 5678");
    EXPECT_EQ(driver().text("bicField"), "BSCHESMMXXX");
    save("creditor-data");
}

TEST_F(DirectDebitScreenshots, PreviewOfThisMonthsRemittance) {
    // Three of the month's pending clients have a mandate; a fourth had one and cancelled it.
    const std::vector<ClientRef> pending = pendingClients(thisMonth);
    // Four clients get a mandate, so six leave at least two that never had one, and row {1, 1}
    // below surely exists.
    ASSERT_GE(pending.size(), 6u);
    for (std::size_t index = 0; index < 4; ++index)
        giveMandate(*pending[index], clientIbans[index]);
    // Cancelled and not merely missing: this client must be excluded for a different reason from
    // those after it.
    ASSERT_TRUE(MandateService::deleteMandate(ClientId(pending[3]->idAbonado), user));

    openMenuRow(paymentsRow);
    driver().tapSegment("segmentController", pendingSegment);
    driver().tap("remittanceButton");
    ASSERT_TRUE(driver().topScreenAs<RemittancePreviewController>());
    auto* table = driver().widget<TableView>("tableView");
    QStringList included;
    QStringList excluded;
    // Both lists keep the order of the pending clients, and the table must too. With six clients,
    // 0 to 2 are included and 3 to 5 excluded.
    for (std::size_t index = 0; index < pending.size(); ++index)
        (index < 3 ? included : excluded) << listedName(*pending[index]);
    EXPECT_EQ(tableContents(*table),
              (std::vector<TableSection>{{"Incluidos", included}, {"Excluidos", excluded}}));
    // Row 0 of the excluded is pending[3], whose mandate was cancelled; row 1 is pending[4], who
    // never had one.
    EXPECT_EQ(table->contentForRowAt({1, 0}).detailText, "mandato anulado");
    EXPECT_EQ(table->contentForRowAt({1, 1}).detailText, "sin mandato");
    EXPECT_TRUE(driver().text("totalLabel").startsWith("Total: 3 recibos · "));
    // The screen must propose by itself the same day that the fixture works out; nothing has set
    // the picker.
    EXPECT_EQ(dayOf(driver().widget<DatePicker>("collectionDatePicker")->date()), collectionDay);
    EXPECT_TRUE(driver().widget<QPushButton>("generateButton")->isEnabled());
    save("remittance-preview");
}

}  // namespace
