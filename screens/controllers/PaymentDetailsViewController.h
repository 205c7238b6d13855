// SPDX-License-Identifier: Apache-2.0
#pragma once
// One client's monthly payment. Opened from a pending client, it registers the payment: shows
// the client and the amount due, and sends a payment of that amount for the month and year set
// on the date picker when "Guardar" is tapped. Opened from a paid client with its payment, it is
// in view mode: the client, the month and the amount paid, and "Anular pago", which voids the
// payment once confirmed. Where the backend sends no amounts, both show the client's fee.

#include "model/Client.h"
#include "model/Payment.h"
#include "model/TypedId.h"
#include "screens/toolkit/DatePicker.h"
#include "screens/toolkit/ViewController.h"
#include "services/SaveKeys.h"

#include <QLabel>

#include <cstdint>
#include <functional>
#include <optional>

class PaymentDetailsViewController : public ViewController {
    Q_OBJECT

public:
    // Set by the payments list before the screen loads.
    ClientRef client;
    std::optional<UserId> userId;
    std::optional<std::int64_t> month;
    std::optional<std::int64_t> year;
    // The payment shown in view mode; empty when registering one.
    PaymentRef payment;
    // When registering, the amount due in cents, as the pending list says; nothing when the
    // backend does not say.
    std::optional<std::int64_t> amountDue;
    // Runs after the payment shown was voided, before the screen closes.
    std::function<void()> paymentVoided;

    Outlet<QLabel> clientField{this, "clientField"};
    Outlet<QLabel> amountField{this, "amountField"};
    Outlet<DatePicker> amountDateField{this, "amountDateField"};
    Outlet<QLabel> dateHint{this, "dateHint"};

    void viewDidLoad() override;

public slots:
    void saveButtonTapped();
    void cancelButtonTapped();
    void voidButtonTapped();

private:
    void voidPayment();
    // The keys of this screen's writes: a save of an unchanged form repeats them.
    SaveKeys saveKeys;
};
