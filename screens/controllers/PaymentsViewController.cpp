// SPDX-License-Identifier: Apache-2.0
#include "screens/controllers/PaymentsViewController.h"

#include "model/AmountCents.h"
#include "screens/controllers/DateSelectionPopupController.h"
#include "screens/controllers/DesktopServices.h"
#include "screens/controllers/DialogHelper.h"
#include "screens/controllers/DocumentsFolder.h"
#include "screens/controllers/LoadFailure.h"
#include "screens/controllers/PaymentDetailsViewController.h"
#include "screens/controllers/RemittancePreviewController.h"
#include "screens/controllers/SegueSender.h"
#include "screens/controllers/WriteFile.h"
#include "screens/logic/CalendarNumbers.h"
#include "screens/logic/CollectionTexts.h"
#include "screens/logic/CsvExport.h"
#include "screens/logic/LoadedFees.h"
#include "screens/logic/MoneyTexts.h"
#include "screens/logic/PaymentReminder.h"
#include "screens/logic/SignedInUser.h"
#include "screens/toolkit/NavigationItem.h"
#include "screens/toolkit/Segue.h"
#include "screens/toolkit/Storyboard.h"
#include "screens/toolkit/TableViewCell.h"
#include "screens/toolkit/ViewControllerRegistry.h"
#include "services/CenterService.h"
#include "services/PaymentsService.h"

#include <QPointer>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <string>
#include <utility>

// Shows a centre's payments for one month, either the paid or the pending ones, with the month's
// totals, and starts the reminders, the CSV export, the remittance preview and the details of a
// payment from them. Each appearance settles the month, the user and the centre in that order,
// because the requests need all three. showPayments() then fills the list along with the amounts
// and notes kept by client id, loadMonthMoney() adds the months owed, and cellForRowAt() puts a
// row together from these. Two members carry state between calls: selectedPayment from a tapped
// row to prepare(), and showPendingNext from a voided payment to the next appearance.
REGISTER_VIEW_CONTROLLER(PaymentsViewController)

namespace {
// Keeps the order and any repeated client, because the caller matches the fees to the payments by
// position.
std::vector<ClientId> clientsOf(const std::vector<PaymentRef>& payments) {
    std::vector<ClientId> clients;
    clients.reserve(payments.size());
    for (const PaymentRef& payment : payments) clients.emplace_back(payment->idAbonado->idAbonado);
    return clients;
}

// Gives the payments of a backend that sends no amounts each client's fee as it is now (none to
// a client without a fee). False once the load alert is up.
bool withFeesForMissingAmounts(std::vector<PaymentRef>& payments, UserId user,
                               ViewController* screen) {
    // The entries refer to the same payments as the caller's list, so an amount written through
    // missing reaches that list.
    std::vector<PaymentRef> missing;
    for (const PaymentRef& payment : payments) {
        if (!payment->importe) missing.push_back(payment);
    }
    if (missing.empty()) return true;
    const auto fees = loadedOrAlert(loadFees(user, clientsOf(missing)), screen);
    if (!fees) return false;
    // Fees are matched by position in missing, not in payments: if the first of three payments has
    // its amount, missing holds the second and third, and fee 0 belongs to the second. An empty
    // fee leaves the amount unset.
    for (std::size_t i = 0; i < missing.size(); ++i) {
        if (const ReceiptRef& fee = (*fees)[i]) missing[i]->importe = centsOfNumber(fee->importe);
    }
    return true;
}
}  // namespace

void PaymentsViewController::viewDidLoad() {
    tableView->setDataSource(this);
    tableView->setDelegate(this);
}

void PaymentsViewController::viewWillAppear(bool) {
    // Reading the flag also clears it, so a voided payment opens the pending list once and later
    // appearances start again with the paid one.
    const bool pending = std::exchange(showPendingNext, false);
    // From code: segmentChanged does not run.
    segmentController->setSelectedSegmentIndex(pending ? pendingSegment : paidSegment);
    // Today's month is only the starting value. A month already set, such as one picked in the
    // date dialog, is kept on later appearances.
    if (!month) {
        const Date now = std::chrono::system_clock::now();
        year = dateNumber(now, DatePattern::year);
        month = dateNumber(now, DatePattern::month);
    }
    navigationItem()->setRightBarButtonItem(
        BarButtonItem(QStringLiteral("Cambiar mes"), BarButtonItem::Style::plain, this,
                      &PaymentsViewController::selectDateTapped));
    navigationItem()->setTitle(QStringLiteral("Abonos %1/%2").arg(*month).arg(year.value_or(0)));
    if (const auto signedIn = signedInUserId()) userId = signedIn;
    // The centre is looked up anew at every appearance. Without a session there is no user to ask
    // for: nothing is sent and the list shows nothing.
    centerId.reset();
    if (userId) lookUpCenter();
    // Comes after the centre lookup, since loadPayments() asks for nothing without a centre.
    showPayments(pending ? pendingSegment : paidSegment);
    loadMonthMoney();
    showSegmentButtons();
}

// Needs userId to be set, as the callers check. When it returns false the load alert is up and
// centerId is unchanged, which for these callers means still empty.
bool PaymentsViewController::lookUpCenter() {
    const std::optional<CenterRef> center = loadedOrAlert(CenterService::getCenter(*userId), this);
    if (!center) return false;
    centerId = CenterId((*center)->idCentro);
    centerEmail = (*center)->emailContacto;
    centerName = (*center)->nombreCentro;
    return true;
}

void PaymentsViewController::segmentChanged() {
    // A centre lookup that failed is tried again rather than kept.
    const bool centerFound = userId && !centerId && lookUpCenter();
    showPayments(segmentController->selectedSegmentIndex() == pendingSegment ? pendingSegment
                                                                             : paidSegment);
    // True only when the centre was missing and has just been found. An ordinary change of segment
    // keeps the totals already loaded, as they cover both the paid and the pending side of the
    // month.
    if (centerFound) loadMonthMoney();
    showSegmentButtons();
}

void PaymentsViewController::showSegmentButtons() {
    remindButton->setVisible(segmentController->selectedSegmentIndex() == pendingSegment);
    remittanceButton->setVisible(segmentController->selectedSegmentIndex() == pendingSegment);
}

// The old figures are cleared first, so a failed request or a missing centre leaves the labels
// blank instead of showing another month's money. The summary and the debts are asked for
// separately, and one failing does not stop the other.
void PaymentsViewController::loadMonthMoney() {
    summary.reset();
    monthsOwed.clear();
    if (userId && centerId) {
        summary = loadedOrAlert(PaymentsService::getMonthSummary(
                                    *centerId, *userId, month.value_or(0), year.value_or(0)),
                                this);
        if (const auto debts = loadedOrAlert(PaymentsService::getDebts(*centerId, *userId), this)) {
            for (const ClientDebt& debt : *debts) {
                // The debts are not limited to the month on screen: a client owing three months
                // gets 3 here. One who is not in the answer has no entry, which cellForRowAt()
                // reads as 0.
                monthsOwed[debt.idAbonado] = static_cast<std::int64_t>(debt.meses.size());
            }
        }
    }
    paidSummaryLabel->setText(summary ? QString::fromStdString(paidSummaryLine(*summary))
                                      : QString());
    pendingSummaryLabel->setText(summary ? QString::fromStdString(pendingSummaryLine(*summary))
                                         : QString());
    // Only the pending rows tell the months owed.
    if (segmentController->selectedSegmentIndex() == pendingSegment) tableView->reloadData();
}

// Works on the list on screen, so it relies on its button being visible only while the pending
// segment is selected.
void PaymentsViewController::remindButtonTapped() {
    std::vector<ClientRef> pending;
    pending.reserve(payments.size());
    for (const PaymentRef& payment : payments) pending.push_back(payment->idAbonado);
    // Who is in a remittance of the month is told of the debit, not asked to pay: without the
    // month's debits nobody is written to.
    std::map<std::int64_t, MonthDebit> debits;
    if (!pending.empty() && userId && centerId) {
        auto loaded = loadedOrAlert(
            loadMonthDebits(*centerId, *userId, month.value_or(0), year.value_or(0)), this);
        if (!loaded) return;
        debits = std::move(*loaded);
    }
    const PaymentReminder reminder = paymentReminder(centerEmail, centerName, pending,
                                                     month.value_or(0), year.value_or(0), debits);
    std::vector<std::string> links = reminder.debitNotices;
    // The common reminder goes before the debit notices: with one reminder and two notices, three
    // messages are opened in that order. An empty link means there is nobody to remind, and is
    // left out so that no blank address is opened.
    if (!reminder.link.empty()) links.insert(links.begin(), reminder.link);
    for (const std::string& link : links) {
        // fromEncoded() takes the link as already percent-encoded, and strict mode refuses a
        // malformed one instead of repairing it.
        if (!DesktopServices::openUrl(
                QUrl::fromEncoded(QByteArray::fromStdString(link), QUrl::StrictMode))) {
            // No mail program took the message: nobody else has been written to.
            DialogHelper::displayErrorDialogWithoutAction(
                QStringLiteral("Error"),
                QStringLiteral("No se ha podido abrir el programa de correo"),
                QStringLiteral("Cerrar"), this);
            return;
        }
    }
    // Clients without an email are named only after the messages have been opened, and also when
    // there was no message to open.
    if (!reminder.withoutEmail.empty()) {
        QStringList names;
        for (const std::string& name : reminder.withoutEmail) names << QString::fromStdString(name);
        DialogHelper::displayErrorDialogWithoutAction(
            QStringLiteral("Recordar"),
            QStringLiteral("Sin email: ") + names.join(QStringLiteral("; ")),
            QStringLiteral("Cerrar"), this);
    }
}

// Loads both lists afresh, because payments holds only the segment on screen.
void PaymentsViewController::exportButtonTapped() {
    const QString path = DesktopServices::chooseSaveFile(
        this, QStringLiteral("Exportar pagos"),
        inDocumentsFolder(
            QStringLiteral("pagos-%1-%2.csv").arg(month.value_or(0)).arg(year.value_or(0))),
        QStringLiteral("CSV (*.csv)"));
    if (path.isEmpty()) return;
    // Nothing is written of a month that could not be loaded whole.
    if (userId && !centerId && !lookUpCenter()) return;
    auto paid = loadPayments(paidSegment);
    auto pending = paid ? loadPayments(pendingSegment) : std::nullopt;
    // The pending list is not requested if the paid one failed, so an empty pending covers both
    // failures and paid can be read here. userId is set too, since loadPayments() returns nothing
    // without it. A fee that cannot be loaded stops the export before the file is written.
    if (!pending || !withFeesForMissingAmounts(*paid, *userId, this) ||
        !withFeesForMissingAmounts(*pending, *userId, this))
        return;
    exportFile(this, path, paymentsCsv(*paid, *pending));
}

// An empty optional means that nothing was asked for or that the load alert is up; an empty vector
// means the month was loaded and has no such payments. showPayments() relies on that difference.
std::optional<std::vector<PaymentRef>> PaymentsViewController::loadPayments(int segment) {
    if (!userId || !centerId) return std::nullopt;
    const std::int64_t m = month.value_or(0);
    const std::int64_t y = year.value_or(0);
    return loadedOrAlert(segment == pendingSegment
                             ? PaymentsService::getPendingPayments(*centerId, *userId, m, y)
                             : PaymentsService::getPaidPayments(*centerId, *userId, m, y),
                         this);
}

// Also serves as its own retry: the action given to showListLoad() calls it again with the same
// segment.
void PaymentsViewController::showPayments(int segment) {
    // The last list stays on screen while the new one loads.
    std::optional<std::vector<PaymentRef>> loaded = loadPayments(segment);
    sections.clear();  // the old clients then go with the old payments
    payments = loaded ? std::move(*loaded) : std::vector<PaymentRef>{};
    amountsPaid.clear();
    rowNotes.clear();
    for (const PaymentRef& payment : payments) {
        const std::int64_t client = payment->idAbonado->idAbonado;
        // Amounts are kept for the paid segment only; the totals label covers the pending ones. A
        // payment without an amount gets no entry, and its row then shows no figure.
        if (segment == paidSegment && payment->importe) amountsPaid[client] = *payment->importe;
        if (std::string note = paymentRowNote(*payment); !note.empty()) {
            rowNotes[client] = std::move(note);
        }
    }
    generateWordsDictionary();
    // Without a session nothing was asked for, and nothing is said.
    QString emptyText;
    if (loaded) {
        emptyText = segment == pendingSegment ? QStringLiteral("No hay abonos pendientes este mes")
                                              : QStringLiteral("No hay abonos pagados este mes");
    }
    // Having no session is passed as a successful load with an empty text, so the user is not
    // offered a retry that could not ask for anything.
    showListLoad(tableView, loaded || !userId, emptyText,
                 [this, segment] { showPayments(segment); });
    tableView->setAccessibleName(segment == pendingSegment ? QStringLiteral("Pagos pendientes")
                                                           : QStringLiteral("Pagos realizados"));
    tableView->reloadData();
}

void PaymentsViewController::generateWordsDictionary() {
    sections.generateWordsDictionary(payments);
}

void PaymentsViewController::selectDateTapped() {
    if (!storyboard()) return;
    auto* popup = qobject_cast<DateSelectionPopupController*>(
        storyboard()->instantiateViewController(QStringLiteral("dateSelectionModalDialog")));
    // The cast gives null if the storyboard's controller is of another type, and nothing is then
    // presented.
    if (!popup) return;
    popup->setCustomDelegateForDataReturn(this);
    popup->receivedYear = year;
    popup->receivedMonth = month;
    present(popup, true);
}

// The parameters hide the members of the same name, hence this->. The values are only stored: the
// title and the lists change when viewWillAppear() next runs.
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
        std::string text = SurnameSections::rowText(*client);
        if (segmentController->selectedSegmentIndex() == pendingSegment) {
            // On the first drawing monthsOwed can still be empty or belong to the previous load,
            // which is why loadMonthMoney() reloads the table once it has the debts.
            const auto owed = monthsOwed.find(client->idAbonado);
            text = owedRowText(text, owed == monthsOwed.end() ? 0 : owed->second);
        } else if (const auto paid = amountsPaid.find(client->idAbonado);
                   paid != amountsPaid.end()) {
            cell->detailTextLabel()->setText(QString::fromStdString(euroCents(paid->second)));
        }
        // The note goes after the months owed, which owedRowText() has already worked into the
        // text, and applies to both segments.
        if (const auto note = rowNotes.find(client->idAbonado); note != rowNotes.end()) {
            text += note->second;
        }
        cell->textLabel()->setText(QString::fromStdString(text));
    }
    return cell;
}

void PaymentsViewController::didSelectRowAt(TableView&, const IndexPath& indexPath) {
    ClientRef client = sections.clientAt(indexPath.section, indexPath.row);
    if (!client) return;
    // Has to be set before the segue is performed, because prepare() takes the payment from this
    // member; the sender carries only the client. The sender is a local object, so prepare() must
    // read it before performSegue() returns.
    selectedPayment = paymentOf(client);
    if (!selectedPayment) return;
    SegueSender<Client> sender(client);
    performSegue(QStringLiteral("paymentDetailsSegue"), &sender);
}

// Compares the references, not the ids. That works because sections was built from these same
// payments, and is one reason to refill the two together.
PaymentRef PaymentsViewController::paymentOf(const ClientRef& client) const {
    for (const PaymentRef& payment : payments) {
        if (payment->idAbonado == client) return payment;
    }
    return nullptr;
}

void PaymentsViewController::remittanceButtonTapped() {
    performSegue(QStringLiteral("remittancePreviewSegue"), this);
}

void PaymentsViewController::prepare(Segue& segue, QObject* sender) {
    // The preview is recognised by its type, so the sender is not looked at. Its button shows only
    // on the pending segment, which makes payments the pending list handed over below.
    if (auto* preview = qobject_cast<RemittancePreviewController*>(segue.destination())) {
        preview->userId = userId;
        preview->centerId = centerId;
        preview->month = month.value_or(0);
        preview->year = year.value_or(0);
        preview->pending = payments;
        return;
    }
    if (segue.identifier() != QStringLiteral("paymentDetailsSegue")) return;
    if (auto* details = qobject_cast<PaymentDetailsViewController*>(segue.destination())) {
        details->client = SegueSender<Client>::recordOf(sender);
        details->month = month;
        details->year = year;
        // Emptying the member keeps this payment from turning up in a later segue.
        PaymentRef selected = std::exchange(selectedPayment, nullptr);
        // This choice decides the mode of the details screen: with payment left empty it registers
        // a new one for the amount due, and with payment set it shows that one and offers to void
        // it.
        if (segmentController->selectedSegmentIndex() == pendingSegment) {
            details->amountDue = selected ? selected->importe : std::nullopt;
        } else {
            details->payment = std::move(selected);
        }
        // The guarded pointer turns null if the list is destroyed first, so the callback then does
        // nothing. Otherwise it sets the flag that viewWillAppear() reads when the user comes
        // back.
        details->paymentVoided = [list = QPointer<PaymentsViewController>(this)] {
            if (list) list->showPendingNext = true;
        };
    }
}
