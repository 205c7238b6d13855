// SPDX-License-Identifier: Apache-2.0
#pragma once
// "Registrar devolución" of one debit: the bank's reasons in Spanish words, one chosen, sent,
// and the screen closes; the remittance shows the debit returned.

#include "model/Debit.h"
#include "model/TypedId.h"
#include "screens/toolkit/PickerView.h"
#include "screens/toolkit/PickerViewDataSource.h"
#include "screens/toolkit/ViewController.h"
#include "services/SaveKeys.h"

#include <QLabel>

class ReturnReasonViewController : public ViewController,
                                   public PickerViewDataSource,
                                   public PickerViewDelegate {
    Q_OBJECT

public:
    Outlet<QLabel> debitLabel{this, "debitLabel"};
    Outlet<PickerView> reasonPicker{this, "reasonPicker"};

    Debit debit;  // set before the screen loads

    void viewDidLoad() override;

    int numberOfComponents(PickerView& pickerView) override;
    int numberOfRowsInComponent(PickerView& pickerView, int component) override;
    QString titleForRow(PickerView& pickerView, int row, int component) override;

public slots:
    void registerButtonTapped();

private:
    SaveKeys saveKeys;
};
