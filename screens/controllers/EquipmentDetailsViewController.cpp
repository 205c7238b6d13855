// SPDX-License-Identifier: Apache-2.0
#include "screens/controllers/EquipmentDetailsViewController.h"

#include "model/FieldLimits.h"
#include "screens/controllers/DialogHelper.h"
#include "screens/controllers/LoadFailure.h"
#include "screens/controllers/ReservationViewController.h"
#include "screens/controllers/SegueSender.h"
#include "screens/controllers/TextLimits.h"
#include "screens/logic/SignedInUser.h"
#include "screens/toolkit/NavigationController.h"
#include "screens/toolkit/NavigationItem.h"
#include "screens/toolkit/Segue.h"
#include "screens/toolkit/TableViewCell.h"
#include "screens/toolkit/ViewControllerRegistry.h"
#include "services/ClientsService.h"
#include "services/EquipmentsService.h"
#include "services/ReservationService.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>

// Shows one item with its reservations, or an empty form for a new one; a null `receivedEquipment`
// is what marks the new item. For an existing item, `editing_` switches between reading and
// editing, and the right bar button changes with it. Changes go to the backend first, and
// reloadItem then reads the item back, so fields and rows come from the backend's answer and not
// from what was typed. The table reads from `groups_`, which showReservations rebuilds.
// Cancelling, saving and deleting share `refused` for failures: it shows an error and reloads.
REGISTER_VIEW_CONTROLLER(EquipmentDetailsViewController)

namespace {
// Shown in place of "surnames, name" when the reserving client could not be read.
const std::string kUnknownClient = "abonado no disponible";
}  // namespace

void EquipmentDetailsViewController::viewDidLoad() {
    confirmDiscardingChanges();
    limitTextFields(this, {{equipmentNameField, fieldlimits::itemName},
                           {equipmentDescriptionField, fieldlimits::itemText}});
    reservationsTable->setDataSource(this);
    reservationsTable->setDelegate(this);
    reservationsTable->setAccessibleName(QStringLiteral("Reservas"));
}

void EquipmentDetailsViewController::viewWillAppear(bool) {
    // An appearance without a signed-in user keeps the one from an earlier appearance.
    if (const auto signedIn = signedInUserId()) userId = signedIn;
    if (!receivedEquipment) {
        navigationItem()->setRightBarButtonItem(
            BarButtonItem(QStringLiteral("Guardar"), BarButtonItem::Style::plain, this,
                          &EquipmentDetailsViewController::saveButtonTapped));
        editButton->hide();
        deleteButton->hide();
        reservationsTable->setEnabled(false);  // a new item has none
        return;
    }
    // The screen can reappear in the middle of an edit; showing the item again would overwrite the
    // typed text and end the edit.
    if (!editing_) showItem();
}

void EquipmentDetailsViewController::showItem() {
    showFields();
    showReservations();
}

// Also the way out of editing: it clears `editing_` and the unsaved mark, locks both fields and
// puts "Reservar" back in place of "Guardar". It needs a non-null `receivedEquipment`.
void EquipmentDetailsViewController::showFields() {
    editing_ = false;
    setHasUnsavedChanges(false);
    navigationItem()->setRightBarButtonItem(
        BarButtonItem(QStringLiteral("Reservar"), BarButtonItem::Style::plain, this,
                      &EquipmentDetailsViewController::reservarButtonTapped));
    equipmentNameField->setText(QString::fromStdString(receivedEquipment->nombreEquipamiento));
    equipmentNameField->setReadOnly(true);
    equipmentDescriptionField->setText(
        QString::fromStdString(receivedEquipment->descripcionEquipamiento));
    equipmentDescriptionField->setReadOnly(true);
    editButton->show();
    deleteButton->show();
}

// Loads the client's name for a reservation whenever reservationLines asks for it. A failed load
// does not stop the list: that row shows the substitute name, and only the last failed status is
// kept. If three clients cannot be read, three rows say so but a single alert appears, after the
// table has been filled.
void EquipmentDetailsViewController::showReservations() {
    std::optional<int> failedStatus;
    groups_ =
        reservationLines(receivedEquipment->reservas, std::chrono::system_clock::now(),
                         [&](const Reservation& reservation) {
                             const Loaded<ClientRef> client = ClientsService::getClientInformation(
                                 ClientId(reservation.idAbonado), userId.value_or(UserId(0)));
                             if (!client) {
                                 failedStatus = client.status();
                                 return kUnknownClient;
                             }
                             return (*client)->apellidos + ", " + (*client)->nombre;
                         });
    reservationsTable->reloadData();
    if (failedStatus) showLoadFailure(this, *failedStatus);
}

// Sections and rows mirror `groups_` directly, and at() throws on an index outside it, so a change
// to `groups_` must be followed by reloadData before the table asks again.
int EquipmentDetailsViewController::numberOfSections(TableView&) {
    return static_cast<int>(groups_.size());
}

QString EquipmentDetailsViewController::titleForHeaderInSection(TableView&, int section) {
    return QString::fromStdString(groups_.at(static_cast<std::size_t>(section)).heading);
}

int EquipmentDetailsViewController::numberOfRowsInSection(TableView&, int section) {
    return static_cast<int>(groups_.at(static_cast<std::size_t>(section)).lines.size());
}

TableViewCell* EquipmentDetailsViewController::cellForRowAt(TableView& table,
                                                            const IndexPath& indexPath) {
    TableViewCell* cell = table.dequeueReusableCell(QStringLiteral("reservationCell"));
    // The client's name on a line of its own, the span under it: a line holding both was cut
    // inside the name.
    const ReservationLine& line = groups_.at(static_cast<std::size_t>(indexPath.section))
                                      .lines.at(static_cast<std::size_t>(indexPath.row));
    cell->textLabel()->setText(QString::fromStdString(line.client));
    cell->detailTextLabel()->setText(QString::fromStdString(line.span));
    return cell;
}

void EquipmentDetailsViewController::didSelectRowAt(TableView&, const IndexPath& indexPath) {
    const ReservationLine row = groups_.at(static_cast<std::size_t>(indexPath.section))
                                    .lines.at(static_cast<std::size_t>(indexPath.row));
    // A reservation that ends exactly now already counts as ended, so tapping it does nothing. One
    // that has started but not ended can still be cancelled.
    if (row.reservation->reservaHasta <= std::chrono::system_clock::now()) return;  // ended
    // The action keeps the reservation itself and not its section and row, because `groups_` may
    // have been rebuilt by the time the user answers.
    DialogHelper::displayConfirmationDialog(
        QStringLiteral("¿Cancelar la reserva de %1 del %2?")
            .arg(QString::fromStdString(row.client), QString::fromStdString(row.span)),
        QStringLiteral("Cancelar reserva"), QStringLiteral("Volver"), this,
        [this, reservation = row.reservation] { cancelReservation(reservation); });
}

// The reservation of the item, as read again, that is `made`: the reservation screen keeps what
// it made without the backend's id. The backend takes no two reservations of one item over the
// same span, and spans travel in whole seconds.
ReservationRef EquipmentDetailsViewController::listedAs(const Reservation& made) const {
    using std::chrono::floor;
    using std::chrono::seconds;
    // A made span of 10:00:00.750 to 11:00:00.750 matches a listed one of 10:00:00 to 11:00:00,
    // since both ends are cut to whole seconds. Entries with id 0 are skipped: a record that has
    // no id itself would be no use for cancelling. The result is null when nothing matches.
    const auto found =
        std::ranges::find_if(receivedEquipment->reservas, [&](const ReservationRef& listed) {
            return listed->idReserva != 0 && listed->idAbonado == made.idAbonado &&
                   floor<seconds>(listed->reservaDesde) == floor<seconds>(made.reservaDesde) &&
                   floor<seconds>(listed->reservaHasta) == floor<seconds>(made.reservaHasta);
        });
    return found == receivedEquipment->reservas.end() ? nullptr : *found;
}

void EquipmentDetailsViewController::cancelReservation(ReservationRef reservation) {
    const SaveKeys::InUse keyed(saveKeys);
    if (reservation->idReserva == 0) {
        // Made on this visit: its id comes with the item as the backend has it now. When it is
        // no longer there, the rows show what is left.
        if (reloadItem() != Reload::shown) return;
        // Must come after the reload, which has just replaced the list that listedAs searches.
        reservation = listedAs(*reservation);
        if (!reservation) return;
    }
    // Both outcomes read the item again, so the rows show what the backend holds even when the
    // cancellation was refused.
    if (ReservationService::cancelReservation(userId.value_or(UserId(0)), reservation)) {
        reloadItem();
    } else {
        refused(QStringLiteral("No se ha podido cancelar la reserva"));
    }
}

// Reads all the items of the centre and picks this one by its id. The result tells callers what
// became of the screen: `shown` means it now has fresh values, `notRead` that the old ones are
// back in the fields, and `gone` that the screen has been popped, after which a caller should
// leave it alone.
EquipmentDetailsViewController::Reload EquipmentDetailsViewController::reloadItem() {
    const std::optional<std::vector<EquipmentRef>> items = loadedOrAlert(
        EquipmentsService::getEquipmentsForCenter(CenterId(receivedEquipment->idCentroDeportivo),
                                                  userId.value_or(UserId(0))),
        this);
    if (!items) {
        // Only the fields are reset, which also ends editing. The rows stay as they were, since
        // there is nothing newer to build them from.
        showFields();
        return Reload::notRead;
    }
    const auto found =
        std::ranges::find(*items, receivedEquipment->idEquipamiento,
                          [](const EquipmentRef& item) { return item->idEquipamiento; });
    if (found == items->end()) {
        // Removed meanwhile: the list shows what is left.
        navigationController()->popViewController(true);
        return Reload::gone;
    }
    // The list's instance takes the backend's values, so the list shows them too.
    receivedEquipment->nombreEquipamiento = (*found)->nombreEquipamiento;
    receivedEquipment->descripcionEquipamiento = (*found)->descripcionEquipamiento;
    receivedEquipment->reservas = (*found)->reservas;
    showItem();
    return Reload::shown;
}

// The alert does not wait for an answer, so the reload goes on beneath it. The reload's outcome is
// passed on for callers that must react to it, as saveItem does.
EquipmentDetailsViewController::Reload EquipmentDetailsViewController::refused(
    const QString& message) {
    showError(message);
    return reloadItem();
}

// Besides answering the button, this reopens editing after a save that failed. It leaves the texts
// alone, so saveItem can put the typed ones back afterwards.
void EquipmentDetailsViewController::editButtonTapped() {
    if (!receivedEquipment) return;
    editing_ = true;
    equipmentNameField->setReadOnly(false);
    equipmentDescriptionField->setReadOnly(false);
    editButton->hide();
    deleteButton->hide();
    navigationItem()->setRightBarButtonItem(
        BarButtonItem(QStringLiteral("Guardar"), BarButtonItem::Style::plain, this,
                      &EquipmentDetailsViewController::saveButtonTapped));
    equipmentNameField->setFocus();
}

// "Guardar" serves both modes: without a received item it creates one, and otherwise it saves only
// while editing.
void EquipmentDetailsViewController::saveButtonTapped() {
    if (!receivedEquipment) {
        createItem();
    } else if (editing_) {
        saveItem();
    }
}

bool EquipmentDetailsViewController::nameGiven() {
    // Trimming is for this test only: a name of nothing but spaces is refused, while an accepted
    // name is sent as typed.
    if (!equipmentNameField->text().trimmed().isEmpty()) return true;
    showError(QStringLiteral("El nombre del equipamiento es obligatorio"));
    return false;
}

void EquipmentDetailsViewController::saveItem() {
    const SaveKeys::InUse keyed(saveKeys);
    if (!nameGiven()) return;
    // A separate object carries the typed values. `receivedEquipment` is shared with the list, so
    // changing it before the backend accepts would show unsaved text there.
    auto changed = std::make_shared<Equipment>(
        receivedEquipment->idEquipamiento, receivedEquipment->idCentroDeportivo,
        equipmentNameField->text().toStdString(), equipmentDescriptionField->text().toStdString());
    if (EquipmentsService::updateEquipment(userId.value_or(UserId(0)), changed)) {
        reloadItem();
        return;
    }
    // With `shown` the fields already hold the backend's values, and with `gone` the screen has
    // been popped, so in both cases there is nothing to restore.
    if (refused(QStringLiteral("No se ha podido guardar el equipamiento")) != Reload::notRead)
        return;
    // The backend could not be read either: what was typed stays, editable, for another try.
    editButtonTapped();
    // reloadItem has put the old values back in the fields through showFields, so the typed ones
    // are taken from `changed`.
    equipmentNameField->setText(QString::fromStdString(changed->nombreEquipamiento));
    equipmentDescriptionField->setText(QString::fromStdString(changed->descripcionEquipamiento));
}

void EquipmentDetailsViewController::createItem() {
    const SaveKeys::InUse keyed(saveKeys);
    if (!nameGiven()) return;
    const UserId user = userId.value_or(UserId(0));
    // Without the centre nothing is sent.
    const std::optional<CenterId> centerId = centerOf(user, this);
    if (!centerId) return;
    // The id is 0 because the item does not exist in the backend yet. On success the screen
    // closes, so the id is not needed here; on failure the typed text stays for another try.
    auto equipment =
        std::make_shared<Equipment>(0, centerId->value, equipmentNameField->text().toStdString(),
                                    equipmentDescriptionField->text().toStdString());
    if (EquipmentsService::createEquipment(user, equipment)) {
        navigationController()->popViewController(true);
    } else {
        showError(QStringLiteral("No se ha podido registrar el equipamiento"));
    }
}

void EquipmentDetailsViewController::deleteButtonTapped() {
    if (!receivedEquipment) return;
    // Nothing is deleted here: removeItem runs only if the user confirms.
    DialogHelper::displayConfirmationDialog(
        QStringLiteral("¿Eliminar el equipamiento %1?")
            .arg(QString::fromStdString(receivedEquipment->nombreEquipamiento)),
        QStringLiteral("Eliminar"), QStringLiteral("Cancelar"), this, [this] { removeItem(); });
}

void EquipmentDetailsViewController::removeItem() {
    const SaveKeys::InUse keyed(saveKeys);
    // Only a completed removal closes the screen directly. The two refusals differ in their
    // message, and both reload the item, so reservations that block the removal appear in the rows
    // if they were missing.
    switch (EquipmentsService::deleteEquipment(userId.value_or(UserId(0)), receivedEquipment)) {
        case EquipmentRemoval::removed: navigationController()->popViewController(true); return;
        case EquipmentRemoval::hasPendingReservations:
            refused(QStringLiteral("No se puede eliminar: tiene reservas pendientes"));
            return;
        case EquipmentRemoval::failed:
            refused(QStringLiteral("No se ha podido eliminar el equipamiento"));
            return;
    }
}

void EquipmentDetailsViewController::showError(const QString& message) {
    DialogHelper::displayErrorDialogWithoutAction(QStringLiteral("Error"), message,
                                                  QStringLiteral("Cerrar"), this);
}

void EquipmentDetailsViewController::reservarButtonTapped() {
    // The sender lives on this stack frame, so prepare has to take the item out of it before
    // performSegue returns; the pointer must not be kept for later.
    SegueSender<Equipment> sender(receivedEquipment);
    performSegue(QStringLiteral("presentReservationSegue"), &sender);
}

void EquipmentDetailsViewController::prepare(Segue& segue, QObject* sender) {
    if (segue.identifier() != QStringLiteral("presentReservationSegue")) return;
    // The cast gives null for a destination of another type, which is then left untouched.
    if (auto* reservation = qobject_cast<ReservationViewController*>(segue.destination())) {
        reservation->receivedEquipment = SegueSender<Equipment>::recordOf(sender);
    }
}
