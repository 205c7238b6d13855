#include "screens/EquipmentDetailsViewController.h"

#include "platform/DateText.h"
#include "screens/DialogHelper.h"
#include "screens/ReservationViewController.h"
#include "screens/SegueSender.h"
#include "screens/SignedInUser.h"
#include "screens/toolkit/NavigationController.h"
#include "screens/toolkit/NavigationItem.h"
#include "screens/toolkit/Segue.h"
#include "screens/toolkit/ViewControllerRegistry.h"
#include "services/CenterService.h"
#include "services/ClientsService.h"
#include "services/EquipmentsService.h"

#include <memory>

REGISTER_VIEW_CONTROLLER(EquipmentDetailsViewController)

namespace {
// Shown in place of "surnames, name" when the reserving client could not be read.
const QString kUnknownClient = QStringLiteral("abonado no disponible");
}  // namespace

void EquipmentDetailsViewController::viewWillAppear(bool) {
    if (const auto signedIn = signedInUserId()) userId = signedIn;
    if (!receivedEquipment) {
        navigationItem()->setRightBarButtonItem(
            BarButtonItem(QStringLiteral("Guardar"), BarButtonItem::Style::plain, this,
                          &EquipmentDetailsViewController::saveButtonTapped));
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
    lastReservationsField->setPlainText(QString());
    for (const ReservationRef& reservation : receivedEquipment->reservas) {
        QString line = QString::fromStdString(
            formatDate(reservation->reservaDesde, DatePattern::hourMinute) + " - " +
            formatDate(reservation->reservaHasta, DatePattern::hourMinute));
        const ClientRef client = ClientsService::getClientInformation(
            ClientId(reservation->idAbonado), userId.value_or(UserId(0)));
        line += QStringLiteral(": ");
        line += client ? QString::fromStdString(client->apellidos + ", " + client->nombre)
                       : kUnknownClient;
        lastReservationsField->setPlainText(lastReservationsField->toPlainText() + line +
                                            QLatin1Char('\n'));
    }
}

void EquipmentDetailsViewController::saveButtonTapped() {
    if (receivedEquipment) return;
    const UserId user = userId.value_or(UserId(0));
    const std::int64_t centerId = CenterService::getCenter(user)->idCentro;
    auto equipment =
        std::make_shared<Equipment>(0, centerId, equipmentNameField->text().toStdString(),
                                    equipmentDescriptionField->text().toStdString());
    if (EquipmentsService::createEquipment(user, equipment)) {
        navigationController()->popViewController(true);
    } else {
        DialogHelper::displayErrorDialogWithoutAction(
            QStringLiteral("Error"), QStringLiteral("No se ha podido registrar el equipamiento"),
            QStringLiteral("Cerrar"), this);
    }
}

void EquipmentDetailsViewController::reservarButtonTapped() {
    SegueSender<Equipment> sender(receivedEquipment);
    performSegue(QStringLiteral("presentReservationSegue"), &sender);
}

void EquipmentDetailsViewController::prepare(Segue& segue, QObject* sender) {
    if (segue.identifier() != QStringLiteral("presentReservationSegue")) return;
    if (auto* reservation = qobject_cast<ReservationViewController*>(segue.destination())) {
        reservation->receivedEquipment = SegueSender<Equipment>::recordOf(sender);
    }
}
