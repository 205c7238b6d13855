// SPDX-License-Identifier: Apache-2.0
#include "screens/controllers/ReturnReasonViewController.h"

#include "model/sepa/ReturnReason.h"
#include "screens/controllers/DialogHelper.h"
#include "screens/logic/MoneyTexts.h"
#include "screens/logic/SignedInUser.h"
#include "screens/toolkit/ViewControllerRegistry.h"
#include "services/RemittancesService.h"

// Shows one debit, lets the user pick one of the reasons in sepa::returnReasons(), and sends that
// reason's code with the debit's and the signed-in user's ids. The row number is the one link
// between picker and table: titleForRow and registerButtonTapped index the same list, so its order
// must not change while the screen is open. The screen closes once the service reports success.
REGISTER_VIEW_CONTROLLER(ReturnReasonViewController)

void ReturnReasonViewController::viewDidLoad() {
    debitLabel->setText(QString::fromStdString(debit.titular + " · " + euroCents(debit.importe)));
    reasonPicker->setRowsWrap(true);
    reasonPicker->setDataSource(this);
    reasonPicker->setDelegate(this);
    reasonPicker->reloadAllComponents();
    reasonPicker->selectRow(0, 0, false);
}

int ReturnReasonViewController::numberOfComponents(PickerView&) { return 1; }

int ReturnReasonViewController::numberOfRowsInComponent(PickerView&, int) {
    return static_cast<int>(sepa::returnReasons().size());
}

QString ReturnReasonViewController::titleForRow(PickerView&, int row, int) {
    const sepa::ReturnReason& reason = sepa::returnReasons()[static_cast<std::size_t>(row)];
    return QString::fromUtf8(reason.words.data(), static_cast<qsizetype>(reason.words.size()));
}

void ReturnReasonViewController::registerButtonTapped() {
    const int row = reasonPicker->selectedRowInComponent(0);
    const auto userId = signedInUserId();
    // A negative row, cast to std::size_t below, would become a huge index, so it has to be
    // stopped before the lookup.
    if (row < 0 || !userId) return;
    const SaveKeys::InUse keyed(saveKeys);
    const std::string code(sepa::returnReasons()[static_cast<std::size_t>(row)].code);
    if (!RemittancesService::returnDebit(debit.idAdeudo, *userId, code)) {
        DialogHelper::displayErrorDialogWithoutAction(
            QStringLiteral("Error"),
            QStringLiteral("No se ha podido registrar la devolución. Inténtelo de nuevo"),
            QStringLiteral("Cerrar"), this);
        // The screen stays open with the row still chosen, so another tap tries again.
        return;
    }
    dismiss(true);
}
