// SPDX-License-Identifier: Apache-2.0
// The payment details screen: the client and fee it shows, the month its date picker starts at,
// and the payment each save registers.

#include "platform/DateText.h"
#include "screens/controllers/PaymentDetailsViewController.h"
#include "tests/screens/PaymentsScreenFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace client_lists_test;

// Opens a payment's details from the pending or the paid list of March 2019 and checks what the
// screen shows, what it sends and which list it returns to. The constructor scripts the pending
// list and the client's fee; tests replace those answers before the step that asks for them. The
// openers note how many requests were sent before the row is tapped, so that later checks look at
// the details screen's own traffic, which begins with the fee when the list element carries no
// amount. From a pending row the right button registers the payment; from a paid one it voids it.
class PaymentDetailsViewControllerTest : public PaymentsScreenFixture {
protected:
    // The pending element has payment id 0, where the paid one in openPaid has 80. Neither sets an
    // amount here, so the 42 € on the screen come from the fee.
    PaymentDetailsViewControllerTest() {
        servePending(3, 2019,
                     json::array({paymentJson(0, clientJson(12, "García", "Ana"), 3, 2019)}));
        backend.on("GET", "/api/cuotas/12").reply(200, receiptJson(42).dump());
    }

    // Ana García's row in the pending list of March 2019.
    PaymentDetailsViewController* openDetails() {
        // The list's own requests are sent here, before the count below is taken; the first
        // request counted is then the one for the fee.
        openPendingOf(3, 2019);
        requestsBefore = backend.requests().size();
        driver().tapRow("tableView", {0, 0});
        auto* details = driver().topScreenAs<PaymentDetailsViewController>();
        // A failed EXPECT does not stop the test, so null can be returned; a caller that uses the
        // pointer has to assert it first.
        EXPECT_TRUE(details);
        return details;
    }

    // Ana García's row in the paid list of March 2019: her payment 80 in view mode.
    PaymentDetailsViewController* openPaid() {
        servePaid(3, 2019,
                  json::array({paymentJson(80, clientJson(12, "García", "Ana"), 3, 2019)}));
        openPayments();
        // The screen opens on the current month, so the month has to be chosen before the scripted
        // payment appears.
        chooseMonth(3, 2019);
        requestsBefore = backend.requests().size();
        driver().tapRow("tableView", {0, 0});
        auto* details = driver().topScreenAs<PaymentDetailsViewController>();
        EXPECT_TRUE(details);
        return details;
    }

    // The requests are taken once into a local, so both iterators belong to the same vector. The
    // count is unsigned and is cast because iterator arithmetic is signed.
    std::vector<RecordedRequest> requestsSinceOpening() {
        auto all = backend.requests();
        return {all.begin() + static_cast<std::ptrdiff_t>(requestsBefore), all.end()};
    }

    // Set by the openers or by the test itself. While it is 0, the requests since the start of the
    // test are all included.
    std::size_t requestsBefore = 0;
};

TEST_F(PaymentDetailsViewControllerTest, ItShowsTheClientItsFeeAndTheFirstOfTheListsMonth) {
    PaymentDetailsViewController* details = openDetails();
    ASSERT_TRUE(details);
    EXPECT_EQ(driver().text("clientField"), "García, Ana");
    EXPECT_EQ(driver().text("amountFieldLabel"), "Importe");
    EXPECT_EQ(driver().text("amountField"), "42,00 €");
    // The picker starts at the first day of the list's month, whatever today's date is.
    EXPECT_EQ(driver().widget<DatePicker>("amountDateField")->date(),
              *parseDate("2019-03-01", DatePattern::day));
    EXPECT_EQ(driver().rightBarButtonTitle(), "Guardar");
    EXPECT_EQ(details->userId, UserId(7));
    EXPECT_EQ(requestLines(requestsBefore), std::vector<std::string>{"GET /api/cuotas/12"});
    expectSent("GET", "/api/cuotas/12", 7);
}

// The amount each list element carries is what the row, the screen and the registration use; a
// backend that sends none gets the client's fee as it is now (42 €, asked for then only).
TEST_F(PaymentDetailsViewControllerTest, TheListsAmountIsShownAndSentTheFeeOnlyWithoutOne) {
    // Pairs each list with and without an amount. The fee is asked for just in the two cases
    // without one, and the paid list then leaves the line under the name empty instead of showing
    // today's fee.
    const struct {
        const char* name;
        bool paid;
        std::optional<double> importe;  // the list element's; nothing: none sent
        const char* shown;
        const char* rowDetail;  // the paid list's row under the name
        bool feeAsked;
    } cases[] = {
        {"pending, the amount due", false, 45.5, "45,50 €", "", false},
        {"pending, from an older backend", false, std::nullopt, "42,00 €", "", true},
        {"paid, 25 € before the fee changed", true, 25, "25,00 €", "25,00 €", false},
        {"paid, from an older backend", true, std::nullopt, "42,00 €", "", true},
    };
    backend.on("POST", "/api/pagos/crear").reply(200);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        json element = paymentJson(c.paid ? 80 : 0, clientJson(12, "García", "Ana"), 3, 2019);
        if (c.importe) element["importe"] = *c.importe;
        if (c.paid) {
            servePaid(3, 2019, json::array({element}));
            openPayments();
            chooseMonth(3, 2019);
        } else {
            servePending(3, 2019, json::array({element}));
            openPendingOf(3, 2019);
        }
        EXPECT_EQ(driver().widget<TableView>("tableView")->contentForRowAt({0, 0}).detailText,
                  QString::fromUtf8(c.rowDetail));
        // Counted again in each pass, after the list has loaded, so that the comparison below
        // holds the details screen's requests alone.
        requestsBefore = backend.requests().size();
        driver().tapRow("tableView", {0, 0});
        ASSERT_TRUE(driver().topScreenAs<PaymentDetailsViewController>());
        EXPECT_EQ(driver().text("amountField"), QString::fromUtf8(c.shown));
        EXPECT_EQ(requestLines(requestsBefore), c.feeAsked
                                                    ? std::vector<std::string>{"GET /api/cuotas/12"}
                                                    : std::vector<std::string>{});
        // The right button of a paid payment is the void, so the registration below is for pending
        // ones.
        if (c.paid) continue;
        driver().tapRightBarButton();
        json body = Forms::payment(12, 3, 2019);
        // The one pending case with an amount has 45.5: shown as "45,50 €", sent as text with a
        // point and two decimals. Without an amount in the list the body carries none, although
        // the screen shows the fee of 42 €.
        if (c.importe) body["importe"] = "45.50";
        expectSent("POST", "/api/pagos/crear", 7, body);
        EXPECT_TRUE(driver().topScreenAs<PaymentsViewController>());
    }
}

TEST_F(PaymentDetailsViewControllerTest, AFeeThatCannotBeLoadedShowsNoAmountAndTheAlert) {
    backend.on("GET", "/api/cuotas/12").reply(500);
    openPendingOf(3, 2019);
    driver().tapRow("tableView", {0, 0});
    ASSERT_TRUE(driver().alert());
    EXPECT_EQ(driver().alert()->message,
              "No se han podido cargar los datos del servidor. Inténtelo de nuevo.");
    driver().closeAlert();
    // The field stays empty instead of showing a zero, which could be taken for the fee.
    EXPECT_EQ(driver().text("amountField"), "");
    EXPECT_EQ(driver().rightBarButtonTitle(), "Guardar") << "a payment can still be registered";
}

TEST_F(PaymentDetailsViewControllerTest, AClientWithoutAFeeShowsNoAmountAndNoAlert) {
    // 404 is read as a client that has no fee, which is no failure; the 500 in the test above does
    // bring the alert.
    backend.on("GET", "/api/cuotas/12").reply(404);
    openDetails();
    EXPECT_FALSE(driver().alert());
    EXPECT_EQ(driver().text("amountField"), "");
}

TEST_F(PaymentDetailsViewControllerTest, ThePickersMonthAndYearDecideThePayment) {
    // The day is dropped: 15 April 2019 registers month 4 of 2019. The last case changes the year
    // as well, and the first leaves the picker at the list's month.
    const struct {
        const char* picked;  // empty: the picker as it opened
        std::int64_t mes;
        std::int64_t anio;
    } cases[] = {{"", 3, 2019}, {"2019-04-15", 4, 2019}, {"2020-12-31", 12, 2020}};
    backend.on("POST", "/api/pagos/crear").reply(200);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picked);
        openDetails();
        // Tests the first character, so the empty string skips the picker.
        if (*c.picked) driver().setDate("amountDateField", *parseDate(c.picked, DatePattern::day));
        driver().tapRightBarButton();

        const auto sent = requestLines(requestsBefore);
        // The first request is the fee's and the second the registration; the assertion keeps the
        // index below in range.
        ASSERT_GE(sent.size(), 2u);
        EXPECT_EQ(sent[1], "POST /api/pagos/crear");
        expectSent("POST", "/api/pagos/crear", 7, Forms::payment(12, c.mes, c.anio));
        // Back on the list, which shows the paid list of its own month again, then asks for
        // the month's summary and the months owed.
        EXPECT_TRUE(driver().topScreenAs<PaymentsViewController>());
        const auto requests = backend.requests();
        ASSERT_GE(requests.size(), 3u);
        // Counted from the end, as the list's reload comes last. It asks for March 2019 also when
        // the payment was for April: the picker does not move the list to another month.
        EXPECT_EQ(requests[requests.size() - 3].path, paidPath(3, 2019));
        EXPECT_EQ(requests[requests.size() - 2].path, "/api/pagos/resumen/3/3/2019");
        EXPECT_EQ(requests.back().path, "/api/pagos/deudas/3");
    }
}

TEST_F(PaymentDetailsViewControllerTest, ARefusedPaymentShowsTheAlertAndALaterSaveSendsAgain) {
    backend.on("POST", "/api/pagos/crear").reply(500);
    openDetails();
    driver().tapRightBarButton();
    ASSERT_TRUE(isErrorAlert(driver().alert(), "No se ha podido registrar el pago", "Cerrar"));
    driver().closeAlert();
    ASSERT_TRUE(driver().topScreenAs<PaymentDetailsViewController>());
    EXPECT_EQ(driver().text("clientField"), "García, Ana");

    backend.on("POST", "/api/pagos/crear").reply(200);
    driver().tapRightBarButton();
    const auto sent = requestsSinceOpening();
    // The fee, the refused registration and the second one; the list's reload comes after them.
    ASSERT_GE(sent.size(), 3u);
    EXPECT_EQ(sent[1].path, "/api/pagos/crear");
    EXPECT_EQ(sent[2].path, "/api/pagos/crear");
    EXPECT_TRUE(driver().topScreenAs<PaymentsViewController>());
}

// The backend held its answer past the timeout, to the first send and to the frame's resend, and
// then woke having registered the payment: "Guardar" again sends the same key, gets the first
// answer (200) and returns to the list, as any registration does.
TEST_F(PaymentDetailsViewControllerTest, ASaveRetriedAfterAHeldAnswerIsOnePaymentAndSaysSaved) {
    // Named so that it lasts to the end of the test; an unnamed temporary would be destroyed
    // before the first send.
    const ShortRequestTimeout timeout;
    // Held; the next answer held too (its 200 replaced by neverAnswer); then the first's answer.
    backend.on("POST", "/api/pagos/crear")
        .neverAnswer()
        .thenReply(200)
        .neverAnswer()
        .thenReply(200);
    openDetails();
    driver().tapRightBarButton();
    ASSERT_TRUE(isErrorAlert(driver().alert(), "No se ha podido registrar el pago", "Cerrar"));
    driver().closeAlert();
    // One tap, two sends: the first and the resend after its timeout, both left without an answer.
    EXPECT_EQ(keysSent("POST", "/api/pagos/crear").size(), 2u);
    driver().tapRightBarButton();

    const std::vector<std::string> keys = keysSent("POST", "/api/pagos/crear");
    // The third key comes from the second tap. If it differed, the backend could not tell the
    // retry from a new payment.
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0].size(), 36u);
    EXPECT_THAT(keys, ::testing::Each(keys[0]));
    EXPECT_FALSE(driver().alert());
    EXPECT_TRUE(driver().topScreenAs<PaymentsViewController>());
}

TEST_F(PaymentDetailsViewControllerTest, CancelReturnsWithoutSending) {
    openDetails();
    driver().tapLeftBarButton();
    EXPECT_TRUE(driver().topScreenAs<PaymentsViewController>());
    // The return may load the list again, so GET requests are allowed; a registration would be a
    // POST.
    for (const RecordedRequest& request : requestsSinceOpening()) EXPECT_EQ(request.method, "GET");
}

TEST_F(PaymentDetailsViewControllerTest, APaymentInViewModeShowsItsMonthAndOffersTheVoid) {
    ASSERT_TRUE(openPaid());
    EXPECT_EQ(driver().text("clientField"), "García, Ana");
    EXPECT_EQ(driver().text("amountField"), "42,00 €");
    auto* month = driver().widget<DatePicker>("amountDateField");
    EXPECT_EQ(month->date(), *parseDate("2019-03-01", DatePattern::day));
    // Read-only, not disabled: a screen reader still reads it.
    EXPECT_TRUE(month->isReadOnly());
    // Needed beside the read-only check, since a disabled picker could not be changed either.
    EXPECT_TRUE(month->isEnabled());
    EXPECT_EQ(driver().rightBarButtonTitle(), "Anular pago");

    // "Cancelar" sends nothing.
    driver().tapRightBarButton();
    const auto alert = driver().alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "¿Anular el pago de García, Ana de 3/2019?");
    EXPECT_EQ(driver().alertButtons(), (QStringList{"Cancelar", "Anular"}));
    driver().tapAlertButton("Cancelar");
    EXPECT_FALSE(driver().alert());
    ASSERT_TRUE(driver().topScreenAs<PaymentDetailsViewController>());
    // The fee's GET is expected; a DELETE here would mean that the void went out without being
    // confirmed.
    for (const RecordedRequest& request : requestsSinceOpening()) EXPECT_EQ(request.method, "GET");
}

TEST_F(PaymentDetailsViewControllerTest, AVoidedPaymentsClientIsShownUnderPendientes) {
    ASSERT_TRUE(openPaid());
    // Scripted after the payment is open and before the void is confirmed, which is when the
    // request is sent.
    backend.on("DELETE", "/api/pagos/80").reply(200, "{}");
    servePending(3, 2019, json::array({paymentJson(0, clientJson(12, "García", "Ana"), 3, 2019)}));
    driver().tapRightBarButton();
    driver().tapAlertButton("Anular");

    // The void, then the list again: the pending clients with the month's money.
    EXPECT_THAT(
        requestLines(requestsBefore),
        ::testing::ElementsAre("GET /api/cuotas/12", "DELETE /api/pagos/80",
                               "GET /api/centros/usuario/7", "GET " + pendingPath(3, 2019),
                               "GET /api/pagos/resumen/3/3/2019", "GET /api/pagos/deudas/3"));
    // Index 0 is the fee's request and index 1 the void. The payment is named by the path and the
    // user by the header, so the body is empty.
    const auto sent = requestsSinceOpening();
    EXPECT_EQ(sent[1].header("idUsuario"), "7");
    EXPECT_EQ(sent[1].body, "");
    auto* payments = driver().topScreenAs<PaymentsViewController>();
    ASSERT_TRUE(payments);
    // The payment was opened from the paid list, yet the return selects the pending segment, where
    // its client now belongs.
    EXPECT_EQ(payments->segmentController->selectedSegmentIndex(),
              PaymentsViewController::pendingSegment);
    EXPECT_THAT(tableContents(*payments->tableView),
                ::testing::ElementsAre(TableSection{"G", {"García, Ana"}}));
}

TEST_F(PaymentDetailsViewControllerTest, ARefusedVoidShowsTheAlertAndKeepsThePayment) {
    ASSERT_TRUE(openPaid());
    backend.on("DELETE", "/api/pagos/80").reply(404);
    driver().tapRightBarButton();
    driver().tapAlertButton("Anular");

    ASSERT_TRUE(isErrorAlert(driver().alert(), "No se ha podido anular el pago", "Cerrar"));
    driver().closeAlert();
    ASSERT_TRUE(driver().topScreenAs<PaymentDetailsViewController>());
    EXPECT_EQ(driver().rightBarButtonTitle(), "Anular pago");
    // Back on the list: the paid list again.
    const std::size_t beforeReturn = backend.requests().size();
    // Going back loads the paid list again, as the refused void changed nothing; the segment does
    // not switch as it does after a successful one.
    driver().tapLeftBarButton();
    // Contains is used because other requests go out with the list's.
    EXPECT_THAT(requestLines(beforeReturn), ::testing::Contains("GET " + paidPath(3, 2019)));
}

}  // namespace
