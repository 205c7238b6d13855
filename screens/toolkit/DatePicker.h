// SPDX-License-Identifier: Apache-2.0
#pragma once
// A date picker: Qt's date-time editor with the point in time as a Date. The layout chooses
// what it shows (date only, or date and time) through displayFormat. It is one Tab stop: Tab goes
// on to the next control, the left and right arrows move between the day, month, year and time.

#include "platform/DateText.h"

#include <QDateTimeEdit>

class DatePicker : public QDateTimeEdit {
    Q_OBJECT

public:
    explicit DatePicker(QWidget* parent = nullptr);

    // The point in time shown, in the device's time zone.
    Date date() const;
    void setDate(Date date, bool animated = false);

protected:
    bool focusNextPrevChild(bool next) override;
};
