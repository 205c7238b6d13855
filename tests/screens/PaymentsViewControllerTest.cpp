// SPDX-License-Identifier: Apache-2.0
// The payments list: the month it shows and how it changes, the paid and pending lists it asks
// for, its sections, and the way to the payment details screen.

#include "screens/controllers/PaymentDetailsViewController.h"
#include "tests/screens/PaymentsScreenFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <QAccessible>

namespace {

using namespace client_lists_test;
using ::testing::ElementsAre;

// Follows the payments list from the main menu through the month popup to the details screen,
// checking both what is on screen and which requests were sent, in order. Each time the list
// appears it goes back to the paid segment and loads that list, the month's summary and the months
// owed; changing segment requests just the one list. Tests therefore script a month's answers
// before the step that makes the list load, and choose the pending segment again after each
// return. The last test runs without a stored session, where nothing may be sent.
class PaymentsViewControllerTest : public PaymentsScreenFixture {
protected:
    std::vector<TableSection> shown() {
        return tableContents(*driver().widget<TableView>("tableView"));
    }
    int selectedSegment() {
        return driver().widget<SegmentedControl>("segmentController")->selectedSegmentIndex();
    }
    // Reads the last entry of the log, so at least one request must have been sent.
    std::string lastPath() { return backend.requests().back().path; }
};

TEST_F(PaymentsViewControllerTest, TheFirstAppearanceShowsThePaidListOfTheCurrentMonth) {
    // The date is read on both sides of the opening because midnight could fall between them at
    // the end of a month.
    const QDate before = QDate::currentDate();
    openPayments();
    const QDate after = QDate::currentDate();
    const QString title = driver().navigationTitle();
    // The title tells which of the two dates the list used. If it matches neither, the later one
    // is taken and the next check fails.
    const QDate today =
        title == QStringLiteral("Abonos %1/%2").arg(before.month()).arg(before.year()) ? before
                                                                                       : after;
    EXPECT_EQ(title, QStringLiteral("Abonos %1/%2").arg(today.month()).arg(today.year()));
    EXPECT_EQ(selectedSegment(), PaymentsViewController::paidSegment);
    EXPECT_EQ(driver().rightBarButtonTitle(), "Cambiar mes");
    // The list, then the month's summary and the months owed.
    const std::string month = std::to_string(today.month()) + "/" + std::to_string(today.year());
    // The order counts: the centre comes first, as its id 3 is part of the three paths that
    // follow. The pending list is not requested until its segment is chosen.
    EXPECT_THAT(
        requestLines(),
        ElementsAre("GET /api/centros/usuario/7", "GET " + paidPath(today.month(), today.year()),
                    "GET /api/pagos/resumen/3/" + month, "GET /api/pagos/deudas/3"));
    expectSent("GET", "/api/pagos/resumen/3/" + month, 7);
    expectSent("GET", "/api/pagos/deudas/3", 7);
    expectSent("GET", paidPath(today.month(), today.year()), 7);
}

TEST_F(PaymentsViewControllerTest,
       AMonthChosenInThePopupIsShownWithItsPaidListWhenTheListAppearsAgain) {
    PaymentsViewController* payments = openPayments();
    ASSERT_TRUE(payments);
    // Leaves the paid segment, so that going back to it on return is a visible change.
    driver().tapSegment("segmentController", PaymentsViewController::pendingSegment);
    // Counted before the popup opens, to show further down that opening it sends nothing.
    const std::size_t before = backend.requests().size();
    driver().tapRightBarButton();
    // The popup starts from the list's month and year and asks the backend for nothing.
    ASSERT_TRUE(driver().topScreenAs<DateSelectionPopupController>());
    const char* const months[] = {"enero",      "febrero", "marzo",     "abril",
                                  "mayo",       "junio",   "julio",     "agosto",
                                  "septiembre", "octubre", "noviembre", "diciembre"};
    // Months run from 1 and the array from 0, so March, month 3, is months[2].
    EXPECT_EQ(driver().text("monthLabel"),
              QString::fromUtf8(months[static_cast<std::size_t>(*payments->month - 1)]));
    EXPECT_EQ(driver().text("yearLabel"), QString::number(*payments->year));
    EXPECT_EQ(backend.requests().size(), before);
    // Accepted without moving the steppers, the popup still makes the list appear again.
    driver().tap("submitButton");

    // That return put the list back on the paid segment, so pending is chosen once more before the
    // month really changes.
    driver().tapSegment("segmentController", PaymentsViewController::pendingSegment);
    ASSERT_EQ(selectedSegment(), PaymentsViewController::pendingSegment);
    chooseMonth(12, 2018);
    EXPECT_EQ(driver().navigationTitle(), "Abonos 12/2018");
    EXPECT_EQ(selectedSegment(), PaymentsViewController::paidSegment);
    // Only the tail of the log matters, as the earlier appearances have filled the rest. The last
    // four entries are those of the newest appearance, the centre being looked up again; the size
    // is checked first because the indexes count back from the end.
    const auto requests = backend.requests();
    ASSERT_GE(requests.size(), 4u);
    EXPECT_EQ(requests[requests.size() - 4].path, "/api/centros/usuario/7");
    EXPECT_EQ(requests[requests.size() - 3].path, paidPath(12, 2018));
    EXPECT_EQ(requests[requests.size() - 2].path, "/api/pagos/resumen/3/12/2018");
    EXPECT_EQ(requests.back().path, "/api/pagos/deudas/3");
    // The pointer taken before the popup opened still refers to the list, which now holds the
    // chosen month and year.
    EXPECT_EQ(payments->month, 12);
    EXPECT_EQ(payments->year, 2018);
}

TEST_F(PaymentsViewControllerTest, EachSegmentChangeRequestsThatListOfTheSameMonth) {
    // One different client in each list, so the rows show which of the two was loaded.
    servePaid(3, 2019, json::array({paymentJson(70, clientJson(1, "Ruiz", "Eva"), 3, 2019)}));
    servePending(3, 2019, json::array({paymentJson(0, clientJson(2, "Bravo", "Luis"), 3, 2019)}));
    openPayments();
    chooseMonth(3, 2019);
    EXPECT_EQ(driver().navigationTitle(), "Abonos 3/2019");
    EXPECT_THAT(shown(), ElementsAre(TableSection{"R", {"Ruiz, Eva"}}));

    std::size_t before = backend.requests().size();
    driver().tapSegment("segmentController", PaymentsViewController::pendingSegment);
    // Exactly one more request: the summary and the months owed belong to the month, not to the
    // segment, and are not loaded again.
    ASSERT_EQ(backend.requests().size(), before + 1);
    EXPECT_EQ(lastPath(), pendingPath(3, 2019));
    expectSent("GET", pendingPath(3, 2019), 7);
    EXPECT_THAT(shown(), ElementsAre(TableSection{"B", {"Bravo, Luis"}}));

    before = backend.requests().size();
    driver().tapSegment("segmentController", PaymentsViewController::paidSegment);
    // The paid list was already loaded once for this month, yet coming back to it requests it
    // again.
    ASSERT_EQ(backend.requests().size(), before + 1);
    EXPECT_EQ(lastPath(), paidPath(3, 2019));
    EXPECT_THAT(shown(), ElementsAre(TableSection{"R", {"Ruiz, Eva"}}));
    EXPECT_EQ(driver().navigationTitle(), "Abonos 3/2019");
}

TEST_F(PaymentsViewControllerTest, RowsSayWhatDirectDebitHasToDoWithThem) {
    // Of the two payment methods only "domiciliacion" is marked on the row; a payment made by hand
    // shows the bare name.
    json byDebit = paymentJson(70, clientJson(1, "Ruiz", "Eva"), 3, 2019);
    byDebit["metodo"] = "domiciliacion";
    json byHand = paymentJson(71, clientJson(2, "Romero", "Luis"), 3, 2019);
    byHand["metodo"] = "manual";
    servePaid(3, 2019, json::array({byDebit, byHand}));
    // The field holds the collection date: 2019-04-01 is shown as "en remesa 1/4/2019". Juan has
    // no such date added, and his row stays plain.
    json inRemittance = paymentJson(0, clientJson(3, "Bravo", "Ana"), 3, 2019);
    inRemittance["enRemesa"] = "2019-04-01";
    servePending(
        3, 2019,
        json::array({inRemittance, paymentJson(0, clientJson(4, "Bueno", "Juan"), 3, 2019)}));
    openPayments();
    chooseMonth(3, 2019);
    EXPECT_THAT(shown(),
                ElementsAre(TableSection{"R", {"Ruiz, Eva · domiciliación", "Romero, Luis"}}));
    driver().tapSegment("segmentController", PaymentsViewController::pendingSegment);
    EXPECT_THAT(shown(),
                ElementsAre(TableSection{"B", {"Bravo, Ana · en remesa 1/4/2019", "Bueno, Juan"}}));
}

TEST_F(PaymentsViewControllerTest, ClientsAreGroupedBySurnameInTheBackendsOrder) {
    servePaid(3, 2019,
              json::array({paymentJson(70, clientJson(1, "Ruiz", "Eva"), 3, 2019),
                           paymentJson(71, clientJson(2, "Romero", "Luis"), 3, 2019)}));
    // Served out of order, with a lower-case surname and an accented one, to show how sections are
    // formed and sorted.
    servePending(3, 2019,
                 json::array({paymentJson(0, clientJson(3, "Pérez", "Ana"), 3, 2019),
                              paymentJson(0, clientJson(4, "pardo", "Juan"), 3, 2019),
                              paymentJson(0, clientJson(5, "Ávila", "Sara"), 3, 2019),
                              paymentJson(0, clientJson(6, "Gómez", "Eva"), 3, 2019)}));
    openPayments();
    chooseMonth(3, 2019);
    // Within a section the backend's order stands: Ruiz stays ahead of Romero, though the alphabet
    // would swap them.
    EXPECT_THAT(shown(), ElementsAre(TableSection{"R", {"Ruiz, Eva", "Romero, Luis"}}));
    driver().tapSegment("segmentController", PaymentsViewController::pendingSegment);
    // The initial is taken as it is, without folding case or accents, so "P" and "p" are separate
    // sections. They are sorted by character code: G, P, p and then Á, which lies beyond the
    // unaccented letters.
    EXPECT_THAT(
        shown(),
        ElementsAre(TableSection{"G", {"Gómez, Eva"}}, TableSection{"P", {"Pérez, Ana"}},
                    TableSection{"p", {"pardo, Juan"}}, TableSection{"Á", {"Ávila, Sara"}}));
}

TEST_F(PaymentsViewControllerTest,
       AnEmptyAnswerSaysSoAndAFailedOneShowsTheAlertAndSaysNothingLoaded) {
    openPayments();
    servePaid(3, 2019, json::array());
    chooseMonth(3, 2019);
    EXPECT_TRUE(shown().empty());
    // An empty month is a normal answer, told by the text in the table and not by an alert.
    EXPECT_FALSE(driver().alert());
    auto* table = driver().widget<TableView>("tableView");
    EXPECT_TRUE(table->emptyTextLabel()->isVisibleTo(table));
    EXPECT_EQ(table->emptyTextLabel()->text(), "No hay abonos pagados este mes");
    // A screen reader reads the list by its name and what it says in place of rows.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(table);
    EXPECT_EQ(list->text(QAccessible::Name), "Pagos realizados");
    EXPECT_EQ(list->text(QAccessible::Description), "No hay abonos pagados este mes");
    // With no rows, the text is the list's only child, so a screen reader that steps into the list
    // finds it there.
    ASSERT_EQ(list->childCount(), 1);
    EXPECT_EQ(list->child(0)->role(), QAccessible::StaticText);
    EXPECT_EQ(list->child(0)->text(QAccessible::Name), "No hay abonos pagados este mes");

    // The same month now fails, so the next load differs from the one before only in its answer.
    backend.on("GET", paidPath(3, 2019)).reply(500);
    driver().tapRightBarButton();  // the popup, accepted as it opened: the list loads again
    driver().tap("submitButton");
    ASSERT_TRUE(driver().alert());
    EXPECT_EQ(driver().alert()->message,
              "No se han podido cargar los datos del servidor. Inténtelo de nuevo.");
    driver().closeAlert();
    EXPECT_TRUE(shown().empty());
    EXPECT_TRUE(table->emptyTextLabel()->isVisibleTo(table));
    // After a failure the table must not claim that there are no payments. Its text is the alert's
    // first sentence, without the invitation to try again, and it remains once the alert is
    // closed.
    EXPECT_EQ(table->emptyTextLabel()->text(), "No se han podido cargar los datos del servidor.");
    // The accessible interface obtained before the reload is used again, so it has to give the new
    // text and not the one it first reported.
    EXPECT_EQ(list->text(QAccessible::Description),
              "No se han podido cargar los datos del servidor.");
    ASSERT_EQ(list->childCount(), 1);
    EXPECT_EQ(list->child(0)->text(QAccessible::Name),
              "No se han podido cargar los datos del servidor.");
}

TEST_F(PaymentsViewControllerTest, APaidClientOpensItsPaymentInViewMode) {
    // García is served second but shown first, since section G comes before R. Row {0, 0}
    // therefore stands for payments[1], and a screen that used the row number as an index would
    // open Ruiz.
    servePaid(3, 2019,
              json::array({paymentJson(70, clientJson(1, "Ruiz", "Eva"), 3, 2019),
                           paymentJson(71, clientJson(12, "García", "Ana"), 3, 2019)}));
    PaymentsViewController* payments = openPayments();
    ASSERT_TRUE(payments);
    chooseMonth(3, 2019);
    driver().tapRow("tableView", {0, 0});
    auto* details = driver().topScreenAs<PaymentDetailsViewController>();
    ASSERT_TRUE(details);
    // Checked with ASSERT because the next lines read element 1.
    ASSERT_EQ(payments->payments.size(), 2u);
    EXPECT_EQ(details->payment, payments->payments[1]);
    // Compares pointers: the details must hold the very client object of the payment, not an equal
    // copy.
    EXPECT_EQ(details->client.get(), payments->payments[1]->idAbonado.get());
}

TEST_F(PaymentsViewControllerTest, APendingClientOpensTheDetailsWithThatClientAndTheListsMonth) {
    // The same crossed order as in the paid list, with the payment id 0 these tests give to
    // pending entries.
    servePending(3, 2019,
                 json::array({paymentJson(0, clientJson(1, "Ruiz", "Eva"), 3, 2019),
                              paymentJson(0, clientJson(12, "García", "Ana"), 3, 2019)}));
    PaymentsViewController* payments = openPendingOf(3, 2019);
    ASSERT_TRUE(payments);
    driver().tapRow("tableView", {0, 0});
    auto* details = driver().topScreenAs<PaymentDetailsViewController>();
    ASSERT_TRUE(details);
    ASSERT_EQ(payments->payments.size(), 2u);
    // A pending client has no payment to show, so the details receive the client and, below, the
    // month and year to be paid.
    EXPECT_EQ(details->client.get(), payments->payments[1]->idAbonado.get());
    EXPECT_EQ(details->month, 3);
    EXPECT_EQ(details->year, 2019);
}

TEST_F(PaymentsViewControllerTest, ComingBackFromTheDetailsShowsThePaidListOfTheSameMonth) {
    servePending(3, 2019, json::array({paymentJson(0, clientJson(12, "García", "Ana"), 3, 2019)}));
    openPendingOf(3, 2019);
    driver().tapRow("tableView", {0, 0});
    ASSERT_TRUE(driver().topScreenAs<PaymentDetailsViewController>());
    // Scripted while the details cover the list, as if García had paid meanwhile. She can appear
    // among the paid only if the list loads again on return.
    servePaid(3, 2019, json::array({paymentJson(80, clientJson(12, "García", "Ana"), 3, 2019)}));
    driver().tapLeftBarButton();  // Cancelar
    ASSERT_TRUE(driver().topScreenAs<PaymentsViewController>());
    // The list was left on the pending segment, and coming back moves it to paid even though the
    // details were cancelled.
    EXPECT_EQ(selectedSegment(), PaymentsViewController::paidSegment);
    const auto requests = backend.requests();
    ASSERT_GE(requests.size(), 3u);
    EXPECT_EQ(requests[requests.size() - 3].path, paidPath(3, 2019));  // then summary and debts
    EXPECT_EQ(driver().navigationTitle(), "Abonos 3/2019");
    // The row comes from the answer scripted a moment ago, as the constructor served this month's
    // paid list empty.
    EXPECT_THAT(shown(), ElementsAre(TableSection{"G", {"García, Ana"}}));
}

// Built on the general fixture and not on the payments one, whose constructor stores a session and
// scripts the answers.
class PaymentsWithoutSessionTest : public ScreenTestFixture {};

TEST_F(PaymentsWithoutSessionTest, NothingIsSentAndTheListStaysEmpty) {
    // The scene is opened directly rather than through the main menu. The cast gives null if
    // another kind of screen came up, which stops the test here.
    ASSERT_TRUE(
        qobject_cast<PaymentsViewController*>(openScene(QStringLiteral("PaymentsViewController"))));
    EXPECT_TRUE(backend.requests().empty());
    EXPECT_EQ(driver().widget<TableView>("tableView")->numberOfSections(), 0);
    // The title needs only the date, so it is set without a session; just its start is compared,
    // as the month varies.
    EXPECT_TRUE(driver().navigationTitle().startsWith("Abonos "));
    // Changing segment is the other way to trigger a load, and it must stay silent as well.
    driver().tapSegment("segmentController", PaymentsViewController::pendingSegment);
    EXPECT_TRUE(backend.requests().empty());
}

}  // namespace
