#pragma once
// Registers one client's monthly payment: shows the client and the amount of the client's fee,
// and sends a payment for the month and year set on the date picker when "Guardar" is tapped.

#include "model/Client.h"
#include "model/TypedId.h"
#include "screens/toolkit/DatePicker.h"
#include "screens/toolkit/ViewController.h"

#include <QLabel>

#include <cstdint>
#include <optional>

class PaymentDetailsViewController : public ViewController {
    Q_OBJECT

public:
    // Set by the payments list before the screen loads.
    ClientRef client;
    std::optional<UserId> userId;
    std::optional<std::int64_t> month;
    std::optional<std::int64_t> year;

    Outlet<QLabel> clientField{this, "clientField"};
    Outlet<QLabel> amountField{this, "amountField"};
    Outlet<DatePicker> amountDateField{this, "amountDateField"};

    void viewDidLoad() override;

public slots:
    void saveButtonTapped();
    void cancelButtonTapped();
};
