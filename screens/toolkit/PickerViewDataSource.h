// SPDX-License-Identifier: Apache-2.0
#pragma once
// What a picker asks its screen: how many columns and rows (data source) and each row's title
// (delegate).

#include <QString>

class PickerView;

class PickerViewDataSource {
public:
    virtual ~PickerViewDataSource() = default;
    virtual int numberOfComponents(PickerView& pickerView) = 0;
    virtual int numberOfRowsInComponent(PickerView& pickerView, int component) = 0;
};

class PickerViewDelegate {
public:
    virtual ~PickerViewDelegate() = default;
    virtual QString titleForRow(PickerView& pickerView, int row, int component) = 0;
};
