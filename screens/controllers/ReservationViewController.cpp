// SPDX-License-Identifier: Apache-2.0
#include "screens/controllers/ReservationViewController.h"

#include "model/Reservation.h"
#include "screens/controllers/DialogHelper.h"
#include "screens/controllers/LoadFailure.h"
#include "screens/logic/SignedInUser.h"
#include "screens/toolkit/NavigationController.h"
#include "screens/toolkit/NavigationItem.h"
#include "screens/toolkit/ViewControllerRegistry.h"
#include "services/ClientsService.h"
#include "services/ReservationService.h"

#include <algorithm>
#include <chrono>
#include <memory>

// Fills in and sends a reservation of receivedEquipment for one client. Each appearance loads the
// centre's clients, indexes them in search and calls searchChanged, which refills shownClientes,
// the picker's rows; typing in the search field calls it too. Saving turns the selected row back
// into a client through that same list, so the picker and shownClientes must always change
// together. When the backend accepts, the reservation is added to the shared item and the screen
// closes.
REGISTER_VIEW_CONTROLLER(ReservationViewController)

namespace {
void showError(const QString& message, ViewController* screen) {
    DialogHelper::displayErrorDialogWithoutAction(QStringLiteral("Error"), message,
                                                  QStringLiteral("Cerrar"), screen);
}
}  // namespace

void ReservationViewController::viewDidLoad() {
    confirmDiscardingChanges();
    abonadoPickerLabel->setDataSource(this);
    abonadoPickerLabel->setDelegate(this);
    connect(searchField.get(), &QLineEdit::textChanged, this,
            &ReservationViewController::searchChanged);
    // A span that can be saved as it is: from the next half hour, for one hour.
    const Date from = nextHalfHour(std::chrono::system_clock::now());
    fromDatePicker->setDate(from);
    toDatePicker->setDate(from + std::chrono::hours(1));
}

void ReservationViewController::searchChanged() {
    // The client chosen stays chosen while the search shows it; no other takes its place.
    const int row = abonadoPickerLabel->selectedRowInComponent(0);
    const ClientRef* chosen =
        row >= 0 && row < static_cast<int>(shownClientes.size()) ? shownClientes[row] : nullptr;
    shownClientes = search.matching(searchField->text().toStdString());
    abonadoPickerLabel->reloadAllComponents();
    // Entries are compared by address. With rows A, B, C and B chosen at row 1, a search that
    // leaves B and C finds it at row 0 and selects that; one that leaves only C clears the
    // selection.
    const auto kept = std::find(shownClientes.begin(), shownClientes.end(), chosen);
    if (chosen && kept != shownClientes.end()) {
        abonadoPickerLabel->selectRow(static_cast<int>(kept - shownClientes.begin()), 0, false);
    } else {
        abonadoPickerLabel->clearSelection();
    }
}

void ReservationViewController::fromDateChanged() {
    const Date from = fromDatePicker->date();
    // Shifts the end by as much as the start moved, keeping the length of the span: from
    // 10:00–11:00, a start moved to 12:30 adds two and a half hours and the end becomes 13:30. An
    // earlier start moves it back. The first call has no former start to compare with, so it just
    // records one.
    if (shownFrom) toDatePicker->setDate(toDatePicker->date() + (from - *shownFrom));
    shownFrom = from;
}

void ReservationViewController::viewWillAppear(bool) {
    // A stored session replaces userId; without one an earlier value stays, and the id falls back
    // to 0 if there is none.
    if (const auto signedIn = signedInUserId()) userId = signedIn;
    const UserId user = userId.value_or(UserId(0));
    // Clients that could not be loaded leave the picker without rows (and the load alert up).
    clientes.reset();
    if (const auto centerId = centerOf(user, this))
        clientes = loadedOrAlert(ClientsService::getClientsCenter(*centerId, user), this);
    // shownClientes points into the search's own entries, so searchChanged has to follow straight
    // after a new index to refill it. It also applies the text already in the field to the new
    // clients.
    search.index(clientes ? *clientes : std::vector<ClientRef>{});
    searchChanged();
    // Without an item the title ends after "Reservar", and saving returns without doing anything.
    titleLabel->setText(QStringLiteral("Reservar ") +
                        QString::fromStdString(receivedEquipment
                                                   ? receivedEquipment->nombreEquipamiento
                                                   : std::string()));
    navigationItem()->setRightBarButtonItem(
        BarButtonItem(QStringLiteral("Guardar"), BarButtonItem::Style::plain, this,
                      &ReservationViewController::saveButtonTapped));
    searchField->setFocus(Qt::OtherFocusReason);
}

int ReservationViewController::numberOfComponents(PickerView&) { return 1; }

// Before the first appearance has loaded the clients the picker has no rows.
int ReservationViewController::numberOfRowsInComponent(PickerView&, int) {
    return static_cast<int>(shownClientes.size());
}

QString ReservationViewController::titleForRow(PickerView&, int row, int) {
    const ClientRef& client = *shownClientes.at(static_cast<std::size_t>(row));
    return QString::fromStdString(client->apellidos + ", " + client->nombre);
}

void ReservationViewController::saveButtonTapped() {
    const SaveKeys::InUse keyed(saveKeys);
    if (!receivedEquipment) return;
    const int row = abonadoPickerLabel->selectedRowInComponent(0);
    // A negative row means that no client is selected, for instance after a search that hid the
    // chosen one.
    if (row < 0 || row >= static_cast<int>(shownClientes.size())) {
        showError(QStringLiteral("Seleccione un abonado"), this);
        return;
    }
    // An equal start and end are refused too: 10:00 to 10:00 stops here, 10:00 to 10:30 goes on.
    if (toDatePicker->date() <= fromDatePicker->date()) {
        showError(QStringLiteral("La hora de fin debe ser posterior a la de inicio"), this);
        return;
    }
    const ClientRef& client = *shownClientes[static_cast<std::size_t>(row)];
    // One shared object serves both the request and, after success, the item's list of
    // reservations.
    auto reservation =
        std::make_shared<Reservation>(receivedEquipment->idEquipamiento, 0, client->idAbonado,
                                      fromDatePicker->date(), toDatePicker->date());
    const Sent sent =
        ReservationService::createReservationForEquipment(userId.value_or(UserId(0)), reservation);
    // Success is the one outcome that closes the screen. A 409 is told as a taken time slot and
    // other failures with a general message; in both cases the form keeps its values for another
    // try.
    if (sent) {
        // Only a reservation the backend took joins the shared item, which the details screen
        // lists on coming back.
        receivedEquipment->reservas.push_back(reservation);
        navigationController()->popViewController(true);
    } else if (sent.status == 409) {
        showError(QStringLiteral("Ese horario ya está reservado"), this);
    } else {
        showError(QStringLiteral("No se ha podido registrar la reserva"), this);
    }
}

void ReservationViewController::cancelButtonTapped() {
    navigationController()->popViewController(true);
}
