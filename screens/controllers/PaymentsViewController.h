// SPDX-License-Identifier: Apache-2.0
#pragma once
// For one month of one year, the centre's clients who have paid (segment 0) or not yet (segment
// 1), in alphabetical sections by surname. The month starts at the current one and is changed
// with the month selection popup; a pending client opens the payment details screen to register
// the payment, a paid one opens its payment in view mode; after a void the list shows the pending
// clients. Under the segments, the month's summary of paid and pending fees; a pending client who
// owes more than one month says how many, and a paid one what was paid. "Recordar" (pending
// segment) writes to the pending clients through the mail program (those a remittance of the
// month debits are told the amount and the day instead); "Exportar" writes the month's
// paid and pending clients to a CSV file.

#include "model/MonthMoney.h"
#include "model/Payment.h"
#include "model/TypedId.h"
#include "screens/controllers/DateSelectionCustomDelegate.h"
#include "screens/logic/SurnameSections.h"
#include "screens/toolkit/SegmentedControl.h"
#include "screens/toolkit/TableView.h"
#include "screens/toolkit/TableViewDataSource.h"
#include "screens/toolkit/ViewController.h"

#include <QLabel>
#include <QPushButton>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

class PaymentsViewController : public ViewController,
                               public TableViewDataSource,
                               public TableViewDelegate,
                               public DateSelectionCustomDelegate {
    Q_OBJECT

public:
    static constexpr int paidSegment = 0;
    static constexpr int pendingSegment = 1;

    Outlet<SegmentedControl> segmentController{this, "segmentController"};
    Outlet<TableView> tableView{this, "tableView"};
    Outlet<QLabel> paidSummaryLabel{this, "paidSummaryLabel"};
    Outlet<QLabel> pendingSummaryLabel{this, "pendingSummaryLabel"};
    Outlet<QPushButton> remindButton{this, "remindButton"};
    Outlet<QPushButton> remittanceButton{this, "remittanceButton"};

    // The list last loaded, and the sections of its clients (the payments' own instances).
    std::vector<PaymentRef> payments;
    SurnameSections sections;
    std::optional<UserId> userId;
    std::optional<CenterId> centerId;  // nothing while the last lookup failed
    std::optional<std::int64_t> month;
    std::optional<std::int64_t> year;
    // The centre's own address and name, which the reminder is sent from and signed with.
    std::string centerEmail;
    std::string centerName;
    // Of the shown month, loaded on each appearance: its summary, and the months each client
    // owes up to the current one, by client id.
    std::optional<MonthSummary> summary;
    std::map<std::int64_t, std::int64_t> monthsOwed;
    // Of the paid list shown, the amount each client paid in cents, by client id; none of a
    // backend that sends no amounts.
    std::map<std::int64_t, std::int64_t> amountsPaid;
    // Of the list shown, what a client's row adds about its direct debit (paymentRowNote), by
    // client id.
    std::map<std::int64_t, std::string> rowNotes;
    // The list's payment of the client whose details screen is about to open: shown in view
    // mode from the paid list, the amount due from the pending list.
    PaymentRef selectedPayment;
    // Set when a payment was voided: the next appearance shows the pending segment.
    bool showPendingNext = false;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void prepare(Segue& segue, QObject* sender) override;

    int numberOfSections(TableView& tableView) override;
    QString titleForHeaderInSection(TableView& tableView, int section) override;
    int numberOfRowsInSection(TableView& tableView, int section) override;
    TableViewCell* cellForRowAt(TableView& tableView, const IndexPath& indexPath) override;
    void didSelectRowAt(TableView& tableView, const IndexPath& indexPath) override;

    // Only stores the values; they are shown at the next appearance.
    void sendDataBackToHomePageViewController(std::optional<std::int64_t> month,
                                              std::optional<std::int64_t> year) override;

    void generateWordsDictionary();

public slots:
    void segmentChanged();
    void selectDateTapped();
    void remindButtonTapped();
    void exportButtonTapped();
    void remittanceButtonTapped();

private:
    // Looks the centre up (its id, address and name); false once the load alert is up.
    bool lookUpCenter();
    // That segment's list of the shown month; nothing without a session or a centre, or once
    // the load alert is up.
    std::optional<std::vector<PaymentRef>> loadPayments(int segment);
    // Loads that segment's list and shows it, or nothing when it could not be loaded.
    void showPayments(int segment);
    // The paid list's payment of the client, if any.
    PaymentRef paymentOf(const ClientRef& client) const;
    void showSegmentButtons();
    void loadMonthMoney();
};
