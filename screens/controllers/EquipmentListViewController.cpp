// SPDX-License-Identifier: Apache-2.0
#include "screens/controllers/EquipmentListViewController.h"

#include "screens/controllers/EquipmentDetailsViewController.h"
#include "screens/controllers/LoadFailure.h"
#include "screens/controllers/SegueSender.h"
#include "screens/logic/SignedInUser.h"
#include "screens/toolkit/NavigationItem.h"
#include "screens/toolkit/Segue.h"
#include "screens/toolkit/ViewControllerRegistry.h"
#include "services/EquipmentsService.h"

// Shows the equipment of the signed-in user's centre and leads on to the details screen. Each
// appearance looks up the centre, then that centre's items, and leaves the result in `equipments`,
// which the table methods read by row. A tapped row's item travels inside a SegueSender through
// performSegue to prepare, which hands it to the details screen.
REGISTER_VIEW_CONTROLLER(EquipmentListViewController)

void EquipmentListViewController::viewDidLoad() {
    tableView->setDataSource(this);
    tableView->setDelegate(this);
}

void EquipmentListViewController::viewWillAppear(bool) {
    navigationItem()->setRightBarButtonItem(
        BarButtonItem(QStringLiteral("Crear"), BarButtonItem::Style::plain, this,
                      &EquipmentListViewController::createButtonTapped));
    // The last list stays on screen while the new one loads.
    const UserId userId = signedInUserId().value_or(UserId(0));
    std::optional<std::vector<EquipmentRef>> loaded;
    // Without a centre the items are not asked for, so one failure does not raise a second alert.
    if (const auto centerId = centerOf(userId, this))
        loaded = loadedOrAlert(EquipmentsService::getEquipmentsForCenter(*centerId, userId), this);
    // A failed load empties the list as well, so no earlier rows stay beside the failure text.
    equipments = loaded ? std::move(*loaded) : std::vector<EquipmentRef>{};
    // The retry runs the whole appearance again, the centre lookup included.
    showListLoad(tableView, loaded.has_value(), QStringLiteral("Todavía no hay equipamiento"),
                 [this] { viewWillAppear(false); });
    // Comes after the assignment, because the row count and the cells are read from `equipments`.
    tableView->reloadData();
}

int EquipmentListViewController::numberOfSections(TableView&) { return 1; }

int EquipmentListViewController::numberOfRowsInSection(TableView&, int) {
    return static_cast<int>(equipments.size());
}

TableViewCell* EquipmentListViewController::cellForRowAt(TableView& table,
                                                         const IndexPath& indexPath) {
    TableViewCell* cell = table.dequeueReusableCell(QStringLiteral("equipmentCell"));
    const EquipmentRef& equipment = equipments.at(static_cast<std::size_t>(indexPath.row));
    cell->textLabel()->setText(QString::fromStdString(equipment->nombreEquipamiento));
    cell->detailTextLabel()->setText(QString::fromStdString(equipment->descripcionEquipamiento));
    return cell;
}

void EquipmentListViewController::didSelectRowAt(TableView&, const IndexPath& indexPath) {
    // The sender lives on this stack frame, so prepare has to take the item out before
    // performSegue returns.
    SegueSender<Equipment> sender(equipments.at(static_cast<std::size_t>(indexPath.row)));
    performSegue(QStringLiteral("viewEquipmentDetailsSegue"), &sender);
}

void EquipmentListViewController::createButtonTapped() {
    performSegue(QStringLiteral("createEquipmentDetailsSegue"), this);
}

void EquipmentListViewController::prepare(Segue& segue, QObject* sender) {
    // The create segue stops here, which leaves `receivedEquipment` empty and so puts the details
    // screen in create mode.
    if (segue.identifier() != QStringLiteral("viewEquipmentDetailsSegue")) return;
    if (auto* details = qobject_cast<EquipmentDetailsViewController*>(segue.destination())) {
        details->receivedEquipment = SegueSender<Equipment>::recordOf(sender);
    }
}
