// SPDX-License-Identifier: Apache-2.0
#include "screens/controllers/RemittancePreviewController.h"

#include "screens/controllers/DesktopServices.h"
#include "screens/controllers/DialogHelper.h"
#include "screens/controllers/DocumentsFolder.h"
#include "screens/controllers/LoadFailure.h"
#include "screens/controllers/WriteFile.h"
#include "screens/logic/CollectionTexts.h"
#include "screens/logic/MoneyTexts.h"
#include "screens/toolkit/NavigationItem.h"
#include "screens/toolkit/TableViewCell.h"
#include "screens/toolkit/ViewControllerRegistry.h"
#include "services/MandateService.h"
#include "services/ReceiptsService.h"
#include "services/RemittancesService.h"

#include <chrono>

// Works out which pending fees of a month a remittance would collect, lists them as included or
// excluded, and on request has the backend make the remittance and saves its file. The opener
// supplies the user, centre, month, year and pending payments before the screen loads. workOut
// gathers the data and showPreview puts the result in preview, which feeds the table, the total
// and the button. Generating does not send that result: the backend gets the centre, month, year
// and day and decides the debits itself.
REGISTER_VIEW_CONTROLLER(RemittancePreviewController)

namespace {
// The table methods treat a section other than this one as the excluded list, so a third section
// would need changes in all of them as well as in numberOfSections.
constexpr int includedSection = 0;
QString euros(std::int64_t cents) { return QString::fromStdString(euroCents(cents)); }
void tell(ViewController* screen, const QString& title, const QString& message) {
    DialogHelper::displayErrorDialogWithoutAction(title, message, QStringLiteral("Cerrar"), screen);
}
}  // namespace

void RemittancePreviewController::viewDidLoad() {
    tableView->setDataSource(this);
    navigationItem()->setTitle(QStringLiteral("Remesa %1/%2").arg(month).arg(year));
    collectionDatePicker->setDate(
        startOf(defaultCollectionDay(dayOf(std::chrono::system_clock::now()))));
    showPreview();
}

void RemittancePreviewController::showPreview() {
    // A failure replaces the former preview with nothing, which gives a table without sections, an
    // empty total and a disabled button.
    preview = workOut();
    showListLoad(tableView, preview.has_value(),
                 QStringLiteral("No hay abonos pendientes este mes"), [this] { showPreview(); });
    tableView->reloadData();
    totalLabel->setText(preview ? QStringLiteral("Total: %1 recibos · %2")
                                      .arg(preview->included.size())
                                      .arg(euros(preview->total))
                                : QString());
    // A preview with nobody included is still shown, so the reasons can be read, but cannot be
    // generated: 0 included and 3 excluded gives "Total: 0 recibos" and a disabled button.
    generateButton->setEnabled(preview && !preview->included.empty());
}

std::optional<RemittancePreview> RemittancePreviewController::workOut() {
    if (!userId || !centerId) return std::nullopt;
    // Loaded once for the whole month and before the loop, so a failure here ends the work without
    // asking about a single client.
    const auto debits = loadedOrAlert(loadMonthDebits(*centerId, *userId, month, year), this);
    if (!debits) return std::nullopt;
    std::vector<PendingClient> clients;
    // The lookups run one after another, one per client plus a second for those with a mandate: 10
    // pending clients of whom 6 have a mandate take 16 calls.
    for (const PaymentRef& payment : pending) {
        PendingClient one{payment->idAbonado, std::nullopt, nullptr};
        const ClientId id(payment->idAbonado->idAbonado);
        Loaded<Mandate> mandate = MandateService::getMandate(id, *userId);
        // Not found is a normal answer: the client goes on without a mandate and remittancePreview
        // decides what that means. Another failure abandons the whole preview, because a list
        // missing one client's data would show a wrong total.
        if (mandate) {
            one.mandate = std::move(*mandate);
        } else if (!mandate.notFound()) {
            showLoadFailure(this, mandate.status());
            return std::nullopt;
        }
        // The fee is looked up just for clients with a mandate; for the others it stays null. A
        // fee that is not found also stays null, while other failures end the work as above.
        if (one.mandate) {
            Loaded<ReceiptRef> fee = ReceiptsService::getReceiptForUser(*userId, id);
            if (fee) {
                one.fee = *fee;
            } else if (!fee.notFound()) {
                showLoadFailure(this, fee.status());
                return std::nullopt;
            }
        }
        clients.push_back(std::move(one));
    }
    return remittancePreview(clients, *debits);
}

int RemittancePreviewController::numberOfSections(TableView&) { return preview ? 2 : 0; }

QString RemittancePreviewController::titleForHeaderInSection(TableView&, int section) {
    return section == includedSection ? QStringLiteral("Incluidos") : QStringLiteral("Excluidos");
}

int RemittancePreviewController::numberOfRowsInSection(TableView&, int section) {
    if (!preview) return 0;
    return static_cast<int>(section == includedSection ? preview->included.size()
                                                       : preview->excluded.size());
}

TableViewCell* RemittancePreviewController::cellForRowAt(TableView& table,
                                                         const IndexPath& indexPath) {
    TableViewCell* cell = table.dequeueReusableCell(QStringLiteral("previewCell"));
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (indexPath.section == includedSection) {
        cell->textLabel()->setText(QString::fromStdString(preview->included.at(row).name));
        cell->detailTextLabel()->setText(euros(preview->included.at(row).cents));
    } else {
        cell->textLabel()->setText(QString::fromStdString(preview->excluded.at(row).name));
        cell->detailTextLabel()->setText(QString::fromStdString(preview->excluded.at(row).reason));
    }
    return cell;
}

void RemittancePreviewController::generateButtonTapped() {
    if (!userId || !centerId) return;
    // Asked before anything is made, so cancelling the dialog leaves the backend untouched.
    const QString path = DesktopServices::chooseSaveFile(
        this, QStringLiteral("Guardar remesa"),
        inDocumentsFolder(QString::fromStdString(remittanceFileName(month, year))),
        QStringLiteral("XML (*.xml)"));
    if (path.isEmpty()) return;
    const SaveKeys::InUse keyed(saveKeys);
    Remittance order;
    order.idCentro = centerId->value;
    order.mes = month;
    order.anio = year;
    order.fechaCobro = dayOf(collectionDatePicker->date());
    const Loaded<Remittance> made = RemittancesService::createRemittance(*userId, order);
    // The button stays enabled after a refusal, so the user can change the collection day and try
    // again.
    if (!made) {
        tell(this, QStringLiteral("Error"),
             QString::fromStdString(remittanceRefusalText(made.status())));
        return;
    }
    generateButton->setEnabled(false);  // made: its file can be saved again from "Cobros"
    const Loaded<std::string> file = RemittancesService::getRemittanceFile(made->idRemesa, *userId);
    // By now the remittance exists, so a file that could not be fetched and one that could not be
    // written get the same message, which sends the user to the saved remittance instead of making
    // another. writeFile is not reached when the fetch failed.
    if (!file || !writeFile(path, *file)) {
        tell(this, QStringLiteral("Error"),
             QStringLiteral("La remesa está hecha, pero no se ha podido guardar el fichero. "
                            "Guárdelo desde Cobros"));
        return;
    }
    // The message is built from what the backend returned, not from the preview, as the two may
    // differ.
    tell(this, QStringLiteral("Remesa"),
         QString::fromStdString(remittanceSavedMessage(*made, path.toStdString())));
}
