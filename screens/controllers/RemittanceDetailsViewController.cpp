// SPDX-License-Identifier: Apache-2.0
#include "screens/controllers/RemittanceDetailsViewController.h"

#include "screens/controllers/DesktopServices.h"
#include "screens/controllers/DialogHelper.h"
#include "screens/controllers/DocumentsFolder.h"
#include "screens/controllers/LoadFailure.h"
#include "screens/controllers/ReturnReasonViewController.h"
#include "screens/controllers/WriteFile.h"
#include "screens/logic/CollectionTexts.h"
#include "screens/logic/MoneyTexts.h"
#include "screens/logic/SignedInUser.h"
#include "screens/toolkit/NavigationItem.h"
#include "screens/toolkit/Segue.h"
#include "screens/toolkit/TableViewCell.h"
#include "screens/toolkit/ViewControllerRegistry.h"
#include "services/RemittancesService.h"

#include <chrono>

// Shows one remittance and lets the user mark it as collected, save its bank file or open one of
// its debits to register a return. Each appearance runs load, which fills shown; the rows, the
// summary, the button states and the suggested file name are read from it. A tapped row leaves its
// index in selectedDebit, and prepare uses that index to hand the debit to the next screen.
// idRemesa has to be set before the first load.
REGISTER_VIEW_CONTROLLER(RemittanceDetailsViewController)

namespace {
void tell(ViewController* screen, const QString& title, const QString& message) {
    DialogHelper::displayErrorDialogWithoutAction(title, message, QStringLiteral("Cerrar"), screen);
}
}  // namespace

void RemittanceDetailsViewController::viewDidLoad() {
    tableView->setDataSource(this);
    tableView->setDelegate(this);
    userId = signedInUserId();
}

void RemittanceDetailsViewController::viewWillAppear(bool) { load(); }

void RemittanceDetailsViewController::load() {
    // Without a signed-in user nothing is requested, and shown becomes empty just as it does after
    // a failed load.
    shown = userId ? loadedOrAlert(RemittancesService::getRemittance(idRemesa, *userId), this)
                   : std::nullopt;
    showListLoad(tableView, shown.has_value(), QStringLiteral("La remesa no tiene recibos"),
                 [this] { load(); });
    tableView->reloadData();
    const bool sent = shown && shown->estado == "enviada";
    // The comparison is by day and includes the collection day: with fechaCobro on the 5th, due is
    // false on the 4th and true from the 5th on.
    const bool due = shown && dayOf(std::chrono::system_clock::now()) >= shown->fechaCobro;
    collectedButton->setEnabled(sent && due);
    saveFileButton->setEnabled(shown.has_value());
    // Both buttons have been set by now, so a failed load leaves them disabled and the summary
    // empty. The title is not touched and keeps its last text.
    if (!shown) {
        summaryLabel->clear();
        return;
    }
    navigationItem()->setTitle(QStringLiteral("Remesa %1/%2").arg(shown->mes).arg(shown->anio));
    QString summary =
        QString::fromStdString(remittanceRowText(*shown) + "\n" + remittanceRowDetail(*shown));
    if (sent && !due)
        summary += QStringLiteral("\nSe podrá marcar como cobrada desde el día de cobro");
    summaryLabel->setText(summary);
}

int RemittanceDetailsViewController::numberOfSections(TableView&) { return 1; }

int RemittanceDetailsViewController::numberOfRowsInSection(TableView&, int) {
    // Zero rows while shown is empty keeps cellForRowAt, which reads shown without checking it,
    // from being asked for a cell.
    return shown ? static_cast<int>(shown->adeudos.size()) : 0;
}

TableViewCell* RemittanceDetailsViewController::cellForRowAt(TableView& table,
                                                             const IndexPath& indexPath) {
    TableViewCell* cell = table.dequeueReusableCell(QStringLiteral("debitCell"));
    const Debit& debit = shown->adeudos.at(static_cast<std::size_t>(indexPath.row));
    cell->textLabel()->setText(QString::fromStdString(debit.titular));
    cell->detailTextLabel()->setText(
        QString::fromStdString(euroCents(debit.importe) + " · " + debitStateText(debit)));
    return cell;
}

void RemittanceDetailsViewController::didSelectRowAt(TableView&, const IndexPath& indexPath) {
    // Stored before the segue because prepare reads it. A debit already in state "devuelto" stops
    // at the next line, so it cannot be returned twice from here.
    selectedDebit = static_cast<std::size_t>(indexPath.row);
    if (!shown || shown->adeudos.at(selectedDebit).estado == "devuelto") return;
    performSegue(QStringLiteral("returnDebitSegue"), this);
}

void RemittanceDetailsViewController::prepare(Segue& segue, QObject*) {
    if (auto* reason = qobject_cast<ReturnReasonViewController*>(segue.destination()))
        reason->debit = shown->adeudos.at(selectedDebit);
}

void RemittanceDetailsViewController::collectedButtonTapped() {
    if (!userId || !shown) return;
    // Lives until the method returns, so the request below is made while this screen's keys are in
    // use.
    const SaveKeys::InUse keyed(saveKeys);
    const Sent sent = RemittancesService::markRemittanceCollected(idRemesa, *userId);
    if (!sent) {
        tell(
            this, QStringLiteral("Error"),
            sent.status == 409
                ? QStringLiteral("La remesa no se puede marcar como cobrada antes del día de cobro")
                : QStringLiteral("No se ha podido marcar la remesa como cobrada. Inténtelo de "
                                 "nuevo"));
        return;
    }
    // Loading again takes the new state from the backend instead of changing shown by hand, and
    // with it the summary and the buttons. After a refusal the method has already returned and the
    // screen stays as it was.
    load();
}

void RemittanceDetailsViewController::saveFileButtonTapped() {
    if (!userId || !shown) return;
    // The path is asked for first, so cancelling the dialog ends here without a request for the
    // file.
    const QString path = DesktopServices::chooseSaveFile(
        this, QStringLiteral("Guardar remesa"),
        inDocumentsFolder(QString::fromStdString(remittanceFileName(shown->mes, shown->anio))),
        QStringLiteral("XML (*.xml)"));
    if (path.isEmpty()) return;
    const auto file = loadedOrAlert(RemittancesService::getRemittanceFile(idRemesa, *userId), this);
    if (!file) return;
    if (!writeFile(path, *file)) {
        tell(this, QStringLiteral("Error"), QStringLiteral("No se ha podido guardar el archivo"));
        return;
    }
    tell(this, QStringLiteral("Remesa"),
         QString::fromStdString(remittanceSavedMessage(*shown, path.toStdString())));
}
