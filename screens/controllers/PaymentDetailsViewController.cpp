// SPDX-License-Identifier: Apache-2.0
#include "screens/controllers/PaymentDetailsViewController.h"

#include "screens/controllers/DialogHelper.h"
#include "screens/controllers/LoadFailure.h"
#include "screens/logic/CalendarNumbers.h"
#include "screens/logic/MoneyTexts.h"
#include "screens/logic/SignedInUser.h"
#include "screens/logic/SurnameSections.h"
#include "screens/toolkit/NavigationController.h"
#include "screens/toolkit/NavigationItem.h"
#include "screens/toolkit/ViewControllerRegistry.h"
#include "services/PaymentsService.h"
#include "services/ReceiptsService.h"

REGISTER_VIEW_CONTROLLER(PaymentDetailsViewController)

void PaymentDetailsViewController::viewDidLoad() {
    confirmDiscardingChanges();
    if (payment) {
        navigationItem()->setTitle(QStringLiteral("Pago registrado"));
        navigationItem()->setRightBarButtonItem(
            BarButtonItem(QStringLiteral("Anular pago"), BarButtonItem::Style::plain, this,
                          &PaymentDetailsViewController::voidButtonTapped));
        client = payment->idAbonado;
        month = payment->mes;
        year = payment->anio;
        amountDateField->setReadOnly(true);
        dateHint->hide();
    } else {
        navigationItem()->setRightBarButtonItem(
            BarButtonItem(QStringLiteral("Guardar"), BarButtonItem::Style::plain, this,
                          &PaymentDetailsViewController::saveButtonTapped));
    }
    if (const auto signedIn = signedInUserId()) userId = signedIn;
    if (!client) return;  // only the payments list opens this screen, always with a client
    clientField->setText(QString::fromStdString(SurnameSections::rowText(*client)));
    if (const std::optional<std::int64_t> amount = payment ? payment->importe : amountDue) {
        amountField->setText(QString::fromStdString(euroCents(*amount)));
    } else if (userId) {
        // A backend that sends no amounts: the client's fee as it is now. A client without a fee
        // shows no amount; a fee that could not be loaded shows none either, and the load alert.
        const Loaded<ReceiptRef> fee =
            ReceiptsService::getReceiptForUser(*userId, ClientId(client->idAbonado));
        if (fee) {
            amountField->setText(QString::fromStdString(euroAmount((*fee)->importe)));
        } else if (!fee.notFound()) {
            showLoadFailure(this, fee.status());
        }
    }
    if (month && year) {
        if (const std::optional<Date> first = firstDayOfMonth(*year, *month))
            amountDateField->setDate(*first, false);
    }
}

void PaymentDetailsViewController::saveButtonTapped() {
    const SaveKeys::InUse keyed(saveKeys);
    if (payment) return;             // view mode registers nothing
    if (!userId || !client) return;  // nothing to act as, or no one to register: nothing is sent
    // The picker's date decides the month and year, not the ones the screen was opened with.
    const Date chosen = amountDateField->date();
    const std::int64_t chosenYear = dateNumber(chosen, DatePattern::year);
    const std::int64_t chosenMonth = dateNumber(chosen, DatePattern::month);
    const PaymentRef registered = Payment::make(0, client, chosenMonth, chosenYear);
    registered->importe = amountDue;  // none: the backend takes the client's fee
    if (PaymentsService::createPayment(*userId, registered)) {
        navigationController()->popViewController(true);
        return;
    }
    DialogHelper::displayErrorDialogWithoutAction(
        QStringLiteral("Error"), QStringLiteral("No se ha podido registrar el pago"),
        QStringLiteral("Cerrar"), this);
}

void PaymentDetailsViewController::voidButtonTapped() {
    if (!payment || !userId) return;
    const QString question = QStringLiteral("¿Anular el pago de %1 de %2/%3?")
                                 .arg(QString::fromStdString(SurnameSections::rowText(*client)))
                                 .arg(payment->mes)
                                 .arg(payment->anio);
    DialogHelper::displayConfirmationDialog(question, QStringLiteral("Anular"),
                                            QStringLiteral("Cancelar"), this,
                                            [this] { voidPayment(); });
}

void PaymentDetailsViewController::voidPayment() {
    const SaveKeys::InUse keyed(saveKeys);
    if (PaymentsService::voidPayment(*userId, payment)) {
        if (paymentVoided) paymentVoided();
        navigationController()->popViewController(true);
        return;
    }
    DialogHelper::displayErrorDialogWithoutAction(QStringLiteral("Error"),
                                                  QStringLiteral("No se ha podido anular el pago"),
                                                  QStringLiteral("Cerrar"), this);
}

void PaymentDetailsViewController::cancelButtonTapped() {
    navigationController()->popViewController(true);
}
