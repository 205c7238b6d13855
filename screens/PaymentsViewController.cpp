/*
 * Lists a month's paid or pending clients, shows the month's totals, and offers a reminder e-mail
 * and a CSV export. The month, year, user and centre are members that the loads read, so
 * viewWillAppear settles them before it asks for payments or money. Payments pass through
 * loadPayments and showPayments into the sections, from which the table's callbacks answer. The
 * selected segment decides which list is loaded, whether the months owed are added to a row, and
 * whether a tap opens the payment screen.
 */
#include "screens/PaymentsViewController.h"

#include "screens/CalendarNumbers.h"
#include "screens/CsvExport.h"
#include "screens/DateSelectionPopupController.h"
#include "screens/DesktopServices.h"
#include "screens/DialogHelper.h"
#include "screens/MoneyTexts.h"
#include "screens/PaymentDetailsViewController.h"
#include "screens/PaymentReminder.h"
#include "screens/SegueSender.h"
#include "screens/SignedInUser.h"
#include "screens/toolkit/NavigationItem.h"
#include "screens/toolkit/Segue.h"
#include "screens/toolkit/Storyboard.h"
#include "screens/toolkit/TableViewCell.h"
#include "screens/toolkit/ViewControllerRegistry.h"
#include "services/CenterService.h"
#include "services/PaymentsService.h"
#include "services/ReceiptsService.h"

#include <chrono>
#include <string>

REGISTER_VIEW_CONTROLLER(PaymentsViewController)

void PaymentsViewController::viewDidLoad() {
    tableView->setDataSource(this);
    tableView->setDelegate(this);
}

void PaymentsViewController::viewWillAppear(bool) {
    // Each appearance starts on the paid list, so the load below asks for paid payments without
    // reading the segment.
    segmentController->setSelectedSegmentIndex(
        paidSegment);  // from code: segmentChanged does not run
    // The current month is only a starting value: once a month is set, by this or by the date
    // popup, later appearances keep it. Year is filled together with month, so testing one is
    // enough here.
    if (!month) {
        const Date now = std::chrono::system_clock::now();
        year = dateNumber(now, DatePattern::year);
        month = dateNumber(now, DatePattern::month);
    }
    navigationItem()->setRightBarButtonItem(
        BarButtonItem(QStringLiteral("Sel. Fechas"), BarButtonItem::Style::plain, this,
                      &PaymentsViewController::selectDateTapped));
    navigationItem()->setTitle(QStringLiteral("Abonos %1/%2").arg(*month).arg(year.value_or(0)));
    if (const auto signedIn = signedInUserId()) userId = signedIn;
    // Without a session there is no user to ask for: nothing is sent, the list is empty.
    if (userId) {
        const CenterRef centre = CenterService::getCenter(*userId);
        // The id is used by the loads below; the e-mail address and name are kept for the
        // reminder, so a tap on that button needs no request for the centre.
        centerId = centre->idCentro;
        centreEmail = centre->emailContacto;
        centreName = centre->nombreCentro;
    }
    showPayments(loadPayments(false));
    loadMonthMoney();
    showSegmentButtons();
}

void PaymentsViewController::segmentChanged() {
    // Only the list is loaded again: the summary covers both segments, and monthsOwed is kept from
    // the last appearance.
    showPayments(loadPayments(segmentController->selectedSegmentIndex() == pendingSegment));
    showSegmentButtons();
}

void PaymentsViewController::showSegmentButtons() {
    remindButton->setVisible(segmentController->selectedSegmentIndex() == pendingSegment);
}

// Fetches the month's totals and the clients' debts. Old values are dropped first, so without a
// user or a summary the labels are emptied and no longer show another month's money.
void PaymentsViewController::loadMonthMoney() {
    summary.reset();
    monthsOwed.clear();
    if (userId) {
        const CenterId center(centerId.value_or(0));
        summary =
            PaymentsService::getMonthSummary(center, *userId, month.value_or(0), year.value_or(0));
        // The debts are asked for without a month, so the count covers all the months returned for
        // a client: meses with three entries stores 3 under that client's id.
        for (const ClientDebt& debt : PaymentsService::getDebts(center, *userId)) {
            monthsOwed[debt.idAbonado] = static_cast<std::int64_t>(debt.meses.size());
        }
    }
    paidSummaryLabel->setText(summary ? paidSummaryLine(*summary) : QString());
    pendingSummaryLabel->setText(summary ? pendingSummaryLine(*summary) : QString());
    // showPayments has already reloaded the table, but before these debts were known; the rows are
    // built again so that they can use them.
    tableView->reloadData();
}

// Works on the list on screen, which is the pending one, as the button is visible in that segment
// only. Both outcomes can happen in one tap: the mail opens for the clients with an address, and
// an alert names those without.
void PaymentsViewController::remindButtonTapped() {
    std::vector<ClientRef> pending;
    pending.reserve(payments.size());
    for (const PaymentRef& payment : payments) pending.push_back(payment->idAbonado);
    const PaymentReminder reminder =
        paymentReminder(centreEmail, centreName, pending, month.value_or(0), year.value_or(0));
    if (!reminder.link.isEmpty()) DesktopServices::openUrl(reminder.link);
    if (!reminder.withoutEmail.isEmpty()) {
        DialogHelper::displayErrorDialogWithoutAction(
            QStringLiteral("Recordar"),
            QStringLiteral("Sin email: ") + reminder.withoutEmail.join(QStringLiteral("; ")),
            QStringLiteral("Cerrar"), this);
    }
}

void PaymentsViewController::exportButtonTapped() {
    // The path is asked for first, so cancelling the dialog ends here without any request.
    const QString path = DesktopServices::chooseSaveFile(
        this, QStringLiteral("Exportar pagos"),
        QStringLiteral("pagos-%1-%2.csv").arg(month.value_or(0)).arg(year.value_or(0)),
        QStringLiteral("CSV (*.csv)"));
    if (path.isEmpty()) return;
    // Both lists are loaded anew, whichever segment is shown, because the file holds paid and
    // pending clients together.
    const std::vector<PaymentRef> paid = loadPayments(false);
    const std::vector<PaymentRef> pending = loadPayments(true);
    // Keeps the order of the list it is given, as paymentsCsv pairs fees and payments by position.
    // It makes one request per payment, so the time an export takes grows with the number of
    // clients.
    const auto feesOf = [this](const std::vector<PaymentRef>& list) {
        std::vector<ReceiptRef> fees;
        fees.reserve(list.size());
        for (const PaymentRef& payment : list) {
            fees.push_back(ReceiptsService::getReceiptForUser(
                userId.value_or(UserId(0)), ClientId(payment->idAbonado->idAbonado)));
        }
        return fees;
    };
    if (!writeFile(path, paymentsCsv(paid, feesOf(paid), pending, feesOf(pending)))) {
        DialogHelper::displayErrorDialogWithoutAction(
            QStringLiteral("Error"), QStringLiteral("No se ha podido guardar el archivo"),
            QStringLiteral("Cerrar"), this);
    }
}

std::vector<PaymentRef> PaymentsViewController::loadPayments(bool pending) const {
    // Nothing is sent without a user; the empty list then clears the table through showPayments.
    if (!userId) return {};
    const CenterId center(centerId.value_or(0));
    const std::int64_t m = month.value_or(0);
    const std::int64_t y = year.value_or(0);
    return pending ? PaymentsService::getPendingPayments(center, *userId, m, y)
                   : PaymentsService::getPaidPayments(center, *userId, m, y);
}

// Every change of the list goes through here, so that payments, sections and table change
// together. The table is reloaded last because it reads the sections.
void PaymentsViewController::showPayments(std::vector<PaymentRef> loaded) {
    sections.clear();  // the old clients then go with the old payments
    payments = std::move(loaded);
    generateWordsDictionary();
    tableView->reloadData();
}

void PaymentsViewController::generateWordsDictionary() {
    sections.generateWordsDictionary(payments);
}

void PaymentsViewController::selectDateTapped() {
    if (!storyboard()) return;
    auto* popup = qobject_cast<DateSelectionPopupController*>(
        storyboard()->instantiateViewController(QStringLiteral("dateSelectionModalDialog")));
    if (!popup) return;
    // The popup gets its delegate and the current choice before it is presented, so it can open on
    // the month in use and has somewhere to return the new one.
    popup->setCustomDelegateForDataReturn(this);
    popup->receivedYear = year;
    popup->receivedMonth = month;
    present(popup, true);
}

// Only stores the choice; the title, list and totals are brought up to date by viewWillAppear. The
// parameters hide the members of the same name, hence the explicit this.
void PaymentsViewController::sendDataBackToHomePageViewController(
    std::optional<std::int64_t> month, std::optional<std::int64_t> year) {
    this->month = month;
    this->year = year;
}

int PaymentsViewController::numberOfSections(TableView&) { return sections.numberOfSections(); }

QString PaymentsViewController::titleForHeaderInSection(TableView&, int section) {
    return QString::fromStdString(sections.titleForHeaderInSection(section));
}

int PaymentsViewController::numberOfRowsInSection(TableView&, int section) {
    return sections.numberOfRowsInSection(section);
}

TableViewCell* PaymentsViewController::cellForRowAt(TableView& table, const IndexPath& indexPath) {
    TableViewCell* cell = table.dequeueReusableCell(QStringLiteral("paymentCell"));
    if (ClientRef client = sections.clientAt(indexPath.section, indexPath.row)) {
        QString text = QString::fromStdString(SurnameSections::rowText(*client));
        if (segmentController->selectedSegmentIndex() == pendingSegment) {
            const auto owed = monthsOwed.find(client->idAbonado);
            // A client missing from monthsOwed counts as 0, which owedRowText treats like 1: the
            // row shows just the name.
            text = owedRowText(text, owed == monthsOwed.end() ? 0 : owed->second);
        }
        cell->textLabel()->setText(text);
    }
    return cell;
}

void PaymentsViewController::didSelectRowAt(TableView&, const IndexPath& indexPath) {
    if (segmentController->selectedSegmentIndex() != pendingSegment)
        return;  // paid clients open nothing
    ClientRef client = sections.clientAt(indexPath.section, indexPath.row);
    if (!client) return;
    // The sender lives until this method returns, so prepare must copy the client out during
    // performSegue.
    SegueSender<Client> sender(client);
    performSegue(QStringLiteral("paymentDetailsSegue"), &sender);
}

void PaymentsViewController::prepare(Segue& segue, QObject* sender) {
    if (segue.identifier() != QStringLiteral("paymentDetailsSegue")) return;
    if (auto* details = qobject_cast<PaymentDetailsViewController*>(segue.destination())) {
        details->client = SegueSender<Client>::recordOf(sender);
        // The details screen receives the period chosen here, so the payment starts from the month
        // whose list was tapped.
        details->month = month;
        details->year = year;
    }
}
