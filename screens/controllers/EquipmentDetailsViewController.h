// SPDX-License-Identifier: Apache-2.0
#pragma once
// One equipment item. Handed an item by the list, the screen is in view mode: name and
// description read-only, its reservations one row each (upcoming ones first, then the past ones
// under "Anteriores"), "Reservar" leading to the reservation screen, "Editar" and "Eliminar".
// A tap on a reservation that has not ended offers to cancel it. "Editar" makes the two fields
// editable and "Guardar" saves them. Opened without an item, it is in create mode: a form for a
// new item's name and description with a "Guardar" button, its reservations list empty and
// disabled. Each change the backend accepts reloads the item; each refusal shows an alert and the
// item as the backend has it.

#include "model/Equipment.h"
#include "model/TypedId.h"
#include "screens/logic/ReservationLines.h"
#include "screens/toolkit/TableView.h"
#include "screens/toolkit/TableViewDataSource.h"
#include "screens/toolkit/ViewController.h"
#include "services/SaveKeys.h"

#include <QLineEdit>
#include <QPushButton>

#include <cstdint>
#include <optional>
#include <vector>

class EquipmentDetailsViewController : public ViewController,
                                       public TableViewDataSource,
                                       public TableViewDelegate {
    Q_OBJECT

public:
    Outlet<QLineEdit> equipmentNameField{this, "equipmentNameField"};
    Outlet<QLineEdit> equipmentDescriptionField{this, "equipmentDescriptionField"};
    Outlet<TableView> reservationsTable{this, "reservationsTable"};
    Outlet<QPushButton> editButton{this, "editButton"};
    Outlet<QPushButton> deleteButton{this, "deleteButton"};

    // The item shown, the list's own instance; empty in create mode. Set before the screen loads.
    EquipmentRef receivedEquipment;
    // The signed-in user, taken from the stored session on each appearance.
    std::optional<UserId> userId;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void prepare(Segue& segue, QObject* sender) override;

    int numberOfSections(TableView& tableView) override;
    QString titleForHeaderInSection(TableView& tableView, int section) override;
    int numberOfRowsInSection(TableView& tableView, int section) override;
    TableViewCell* cellForRowAt(TableView& tableView, const IndexPath& indexPath) override;
    void didSelectRowAt(TableView& tableView, const IndexPath& indexPath) override;

public slots:
    void saveButtonTapped();
    void reservarButtonTapped();
    void editButtonTapped();
    void deleteButtonTapped();

private:
    // View mode: the fields read-only, the bar and the item's buttons, the reservations.
    void showItem();
    // View mode's fields, bar and buttons alone.
    void showFields();
    // The reservation rows, rebuilt from the item's current reservas with one client lookup each.
    void showReservations();
    // What reading the item again came to.
    enum class Reload { shown, notRead, gone };
    // Reads the item again from the backend into the shared instance, then shows it; notRead
    // when it could not be read (the fields are shown as they were, with the load alert unless
    // another is up), gone when the item is no longer there (back to the list).
    Reload reloadItem();
    // False, with the alert, when the name field is blank.
    bool nameGiven();
    void saveItem();
    void createItem();
    // Cancels a reservation of the rows; one made on this visit is first found, with the
    // backend's id, in the item read again.
    void cancelReservation(ReservationRef reservation);
    ReservationRef listedAs(const Reservation& made) const;
    void removeItem();
    // After a change the backend refused or that found no backend: the alert, then the item as
    // the backend has it. The alert comes first, so that while it is up a load alert of that
    // reading does not take its place.
    Reload refused(const QString& message);
    void showError(const QString& message);

    bool editing_ = false;
    std::vector<ReservationLineGroup> groups_;
    // The keys of this screen's writes: a save of an unchanged form repeats them.
    SaveKeys saveKeys;
};
