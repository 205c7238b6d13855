// SPDX-License-Identifier: Apache-2.0
#pragma once
// Reserves one equipment item for one of the centre's clients over a span of time: a picker of
// the clients (narrowed by the search field above it, which has the focus when the screen
// opens), a start and an end (from the next half hour, for an hour; moving the start moves the
// end with it), and "Guardar". No client is chosen until the manager picks one, and an end that
// is not after the start is refused before anything is sent. The reservation joins the item's
// reservas once the backend has taken it; a refused one leaves the item as it was.

#include "model/Client.h"
#include "model/Equipment.h"
#include "model/TypedId.h"
#include "screens/logic/ClientSearch.h"
#include "screens/toolkit/DatePicker.h"
#include "screens/toolkit/PickerView.h"
#include "screens/toolkit/PickerViewDataSource.h"
#include "screens/toolkit/ViewController.h"
#include "services/SaveKeys.h"

#include <QLabel>
#include <QLineEdit>

#include <cstdint>
#include <optional>
#include <vector>

class ReservationViewController : public ViewController,
                                  public PickerViewDataSource,
                                  public PickerViewDelegate {
    Q_OBJECT

public:
    Outlet<QLabel> titleLabel{this, "titleLabel"};
    Outlet<PickerView> abonadoPickerLabel{this, "abonadoPickerLabel"};
    Outlet<DatePicker> fromDatePicker{this, "fromDatePicker"};
    Outlet<DatePicker> toDatePicker{this, "toDatePicker"};
    Outlet<QLineEdit> searchField{this, "searchField"};

    // The item to reserve: the instance the details screen and the list hold.
    EquipmentRef receivedEquipment;
    // The signed-in user, taken from the stored session on each appearance.
    std::optional<UserId> userId;
    // The centre's clients in the backend's order, loaded on each appearance; the picker's rows.
    // Nothing until loaded, or when they could not be loaded.
    std::optional<std::vector<ClientRef>> clientes;
    // The clients the search shows, in the same order: the picker's rows (the search's own,
    // until its next index).
    std::vector<const ClientRef*> shownClientes;
    ClientSearch search;
    // The start the end last followed; nothing before the first one is shown.
    std::optional<Date> shownFrom;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    int numberOfComponents(PickerView& pickerView) override;
    int numberOfRowsInComponent(PickerView& pickerView, int component) override;
    QString titleForRow(PickerView& pickerView, int row, int component) override;

public slots:
    void saveButtonTapped();
    void cancelButtonTapped();
    void searchChanged();
    void fromDateChanged();

private:
    // The keys of this screen's writes: a save of an unchanged form repeats them.
    SaveKeys saveKeys;
};
