// SPDX-License-Identifier: Apache-2.0
#include "screens/controllers/RemittancesViewController.h"

#include "screens/controllers/LoadFailure.h"
#include "screens/controllers/RemittanceDetailsViewController.h"
#include "screens/logic/CollectionTexts.h"
#include "screens/logic/SignedInUser.h"
#include "screens/toolkit/NavigationItem.h"
#include "screens/toolkit/Segue.h"
#include "screens/toolkit/TableViewCell.h"
#include "screens/toolkit/ViewControllerRegistry.h"
#include "services/RemittancesService.h"

// Lists the remittances of the signed-in user's centre and leads to one remittance's debits or to
// the creditor data. Each appearance finds the centre and then loads the list again, so changes
// made on a later screen show on coming back. A tapped row leaves its id in selectedRemittance
// before the segue, and prepare passes it on.
REGISTER_VIEW_CONTROLLER(RemittancesViewController)

void RemittancesViewController::viewDidLoad() {
    tableView->setDataSource(this);
    tableView->setDelegate(this);
}

void RemittancesViewController::viewWillAppear(bool) {
    navigationItem()->setRightBarButtonItem(
        BarButtonItem(QStringLiteral("Datos"), BarButtonItem::Style::plain, this,
                      &RemittancesViewController::creditorDataTapped));
    const UserId userId = signedInUserId().value_or(UserId(0));
    std::optional<std::vector<Remittance>> loaded;
    // The list is requested only once the centre is known; otherwise loaded stays empty and counts
    // as a failure below.
    if (const auto centerId = centerOf(userId, this))
        loaded = loadedOrAlert(RemittancesService::getRemittances(*centerId, userId), this);
    // A failed load empties the table instead of leaving old rows. Moving the vector out does not
    // empty the optional, so has_value below still tells an empty list from a failure.
    remittances = loaded ? std::move(*loaded) : std::vector<Remittance>{};
    showListLoad(tableView, loaded.has_value(), QStringLiteral("Todavía no hay remesas"),
                 [this] { viewWillAppear(false); });
    tableView->reloadData();
}

int RemittancesViewController::numberOfSections(TableView&) { return 1; }

int RemittancesViewController::numberOfRowsInSection(TableView&, int) {
    return static_cast<int>(remittances.size());
}

TableViewCell* RemittancesViewController::cellForRowAt(TableView& table,
                                                       const IndexPath& indexPath) {
    TableViewCell* cell = table.dequeueReusableCell(QStringLiteral("remittanceCell"));
    const Remittance& remittance = remittances.at(static_cast<std::size_t>(indexPath.row));
    cell->textLabel()->setText(QString::fromStdString(remittanceRowText(remittance)));
    cell->detailTextLabel()->setText(QString::fromStdString(remittanceRowDetail(remittance)));
    return cell;
}

void RemittancesViewController::didSelectRowAt(TableView&, const IndexPath& indexPath) {
    // The id is kept, not the row, since remittances is replaced on the next appearance.
    selectedRemittance = remittances.at(static_cast<std::size_t>(indexPath.row)).idRemesa;
    performSegue(QStringLiteral("remittanceDetailsSegue"), this);
}

void RemittancesViewController::creditorDataTapped() {
    performSegue(QStringLiteral("creditorDataSegue"), this);
}

void RemittancesViewController::prepare(Segue& segue, QObject*) {
    // Both segues of this screen pass through here; a destination of another type gives a null
    // cast and receives nothing.
    if (auto* details = qobject_cast<RemittanceDetailsViewController*>(segue.destination()))
        details->idRemesa = selectedRemittance;
}
