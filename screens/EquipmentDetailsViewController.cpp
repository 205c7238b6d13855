/*
 * Shows an existing equipment item with its reservations, or takes the name and description of a
 * new one. Whether receivedEquipment is set decides the mode: viewWillAppear chooses the bar
 * button by it, and saveButtonTapped does nothing when it is set. In view mode each appearance
 * writes the reservations again, looking up the clients' names on the way. Saving needs a name and
 * a centre before it sends anything, and leaves the screen on success.
 */
#include "screens/EquipmentDetailsViewController.h"

#include "platform/DateText.h"
#include "screens/DialogHelper.h"
#include "screens/LoadFailure.h"
#include "screens/ReservationLines.h"
#include "screens/ReservationViewController.h"
#include "screens/SegueSender.h"
#include "screens/SignedInUser.h"
#include "screens/toolkit/NavigationController.h"
#include "screens/toolkit/NavigationItem.h"
#include "screens/toolkit/Segue.h"
#include "screens/toolkit/ViewControllerRegistry.h"
#include "services/ClientsService.h"
#include "services/EquipmentsService.h"

#include <chrono>
#include <memory>
#include <optional>

REGISTER_VIEW_CONTROLLER(EquipmentDetailsViewController)

namespace {
// Shown in place of "surnames, name" when the reserving client could not be read.
const QString kUnknownClient = QStringLiteral("abonado no disponible");
}  // namespace

void EquipmentDetailsViewController::viewWillAppear(bool) {
    // An id read on an earlier appearance is kept when the session can no longer be read.
    if (const auto signedIn = signedInUserId()) userId = signedIn;
    if (!receivedEquipment) {
        navigationItem()->setRightBarButtonItem(
            BarButtonItem(QStringLiteral("Guardar"), BarButtonItem::Style::plain, this,
                          &EquipmentDetailsViewController::saveButtonTapped));
        // Create mode ends here: the code below dereferences receivedEquipment, and the text
        // fields must stay editable.
        return;
    }
    navigationItem()->setRightBarButtonItem(
        BarButtonItem(QStringLiteral("Reservar"), BarButtonItem::Style::plain, this,
                      &EquipmentDetailsViewController::reservarButtonTapped));
    equipmentNameField->setText(QString::fromStdString(receivedEquipment->nombreEquipamiento));
    equipmentNameField->setEnabled(false);
    equipmentDescriptionField->setText(
        QString::fromStdString(receivedEquipment->descripcionEquipamiento));
    equipmentDescriptionField->setEnabled(false);
    showReservations();
}

void EquipmentDetailsViewController::showReservations() {
    // Emptied before the lookups, so that text from an earlier appearance does not stay in the
    // field while they run.
    lastReservationsField->setPlainText(QString());
    // Remembers a failed lookup until the text is complete, so that several failures give one
    // alert. Each failure overwrites the one before: statuses 500 and then 404 end in an alert for
    // 404.
    std::optional<int> failedStatus;
    const QString text = reservationLines(
        receivedEquipment->reservas, std::chrono::system_clock::now(),
        [&](const Reservation& reservation) {
            const Loaded<ClientRef> client = ClientsService::getClientInformation(
                ClientId(reservation.idAbonado), userId.value_or(UserId(0)));
            if (!client) {
                failedStatus = client.status();
                return kUnknownClient;
            }
            return QString::fromStdString((*client)->apellidos + ", " + (*client)->nombre);
        });
    lastReservationsField->setPlainText(text);
    if (failedStatus) showLoadFailure(this, *failedStatus);
}

void EquipmentDetailsViewController::saveButtonTapped() {
    if (receivedEquipment) return;
    // Trimming serves this check only: a name of three spaces is refused, while " Sala 1 " is sent
    // with its spaces as typed.
    if (equipmentNameField->text().trimmed().isEmpty()) {
        DialogHelper::displayErrorDialogWithoutAction(
            QStringLiteral("Error"), QStringLiteral("El nombre del equipamiento es obligatorio"),
            QStringLiteral("Cerrar"), this);
        return;
    }
    const UserId user = userId.value_or(UserId(0));
    // Without the centre nothing is sent.
    const std::optional<CenterId> centerId = centreOf(user, this);
    if (!centerId) return;
    auto equipment =
        std::make_shared<Equipment>(0, centerId->value, equipmentNameField->text().toStdString(),
                                    equipmentDescriptionField->text().toStdString());
    // The screen is left only on success; after a failure the form stays open with what was typed,
    // ready for another try.
    if (EquipmentsService::createEquipment(user, equipment)) {
        navigationController()->popViewController(true);
    } else {
        DialogHelper::displayErrorDialogWithoutAction(
            QStringLiteral("Error"), QStringLiteral("No se ha podido registrar el equipamiento"),
            QStringLiteral("Cerrar"), this);
    }
}

void EquipmentDetailsViewController::reservarButtonTapped() {
    // The sender is a local object, so prepare has to take the item out of it before performSegue
    // returns.
    SegueSender<Equipment> sender(receivedEquipment);
    performSegue(QStringLiteral("presentReservationSegue"), &sender);
}

// Gives the reservation screen the same item that is shown here; other segues pass through
// untouched.
void EquipmentDetailsViewController::prepare(Segue& segue, QObject* sender) {
    if (segue.identifier() != QStringLiteral("presentReservationSegue")) return;
    if (auto* reservation = qobject_cast<ReservationViewController*>(segue.destination())) {
        reservation->receivedEquipment = SegueSender<Equipment>::recordOf(sender);
    }
}
