#pragma once
// One equipment item. Handed an item by the list, the screen is in view mode: name and
// description read-only, its reservations one per line (those not over first, then the past ones
// under "Anteriores"), and a "Reservar" button leading to the reservation screen. Opened without
// an item, it is in create mode: a form for a new item's name and description with a "Guardar"
// button. The mode never changes while the screen exists.

#include "model/Equipment.h"
#include "model/TypedId.h"
#include "screens/toolkit/ViewController.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include <cstdint>
#include <optional>

class EquipmentDetailsViewController : public ViewController {
    Q_OBJECT

public:
    Outlet<QLineEdit> equipmentNameField{this, "equipmentNameField"};
    Outlet<QLineEdit> equipmentDescriptionField{this, "equipmentDescriptionField"};
    Outlet<QPlainTextEdit> lastReservationsField{this, "lastReservationsField"};

    // The item shown, the list's own instance; empty in create mode. Set before the screen loads.
    EquipmentRef receivedEquipment;
    // The signed-in user, taken from the stored session on each appearance.
    std::optional<UserId> userId;

    void viewWillAppear(bool animated) override;
    void prepare(Segue& segue, QObject* sender) override;

public slots:
    void saveButtonTapped();
    void reservarButtonTapped();

private:
    // The reservations text, rebuilt from the item's current reservas with one client lookup each.
    void showReservations();
};
