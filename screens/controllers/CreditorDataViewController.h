// SPDX-License-Identifier: Apache-2.0
#pragma once
// The centre's creditor data for its direct debits: account holder, creditor identifier, IBAN
// (shown in groups of four) and BIC. "Guardar" checks the check digits and the BIC's shape
// before anything is sent, naming the field that is wrong, then saves and goes back.

// Qt's headers first: moc reads the standard library's <compare> only after them.
#include <QLineEdit>

#include "model/TypedId.h"
#include "screens/toolkit/ViewController.h"
#include "services/SaveKeys.h"

#include <cstdint>
#include <optional>

class CreditorDataViewController : public ViewController {
    Q_OBJECT

public:
    Outlet<QLineEdit> titularField{this, "titularField"};
    Outlet<QLineEdit> creditorIdField{this, "creditorIdField"};
    Outlet<QLineEdit> ibanField{this, "ibanField"};
    Outlet<QLineEdit> bicField{this, "bicField"};

    std::optional<UserId> userId;
    std::optional<CenterId> centerId;

    void viewDidLoad() override;

public slots:
    void saveButtonTapped();

private:
    // False once the alert naming the first wrong field is up.
    bool validateForm();
    SaveKeys saveKeys;
};
