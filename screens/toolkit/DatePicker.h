// SPDX-License-Identifier: Apache-2.0
#pragma once
// A date picker: Qt's date-time editor with the point in time as a Date. The layout chooses
// what it shows (date only, or date and time) through displayFormat. It is one Tab stop: Tab goes
// on to the next control, the left and right arrows move between the day, month, year and time.
// A calendar button at its right opens the month to choose from (Alt+Down or F4 too); a click
// into a part of the date selects that part, so typing replaces it.

#include "platform/DateText.h"

#include <QDateTimeEdit>

#include <optional>

class QLineEdit;

class DatePicker : public QDateTimeEdit {
    Q_OBJECT

public:
    explicit DatePicker(QWidget* parent = nullptr);

    // The point in time shown, in the device's time zone.
    Date date() const;
    void setDate(Date date, bool animated = false);

    // A field that may be left without a date: it then shows "Sin fecha"; a digit typed into it
    // starts from today, its day to be typed over, and its calendar opens on today's month.
    void allowNoDate();
    void clearDate();
    // None while the field shows no date.
    std::optional<Date> chosenDate() const;

    // The field showing the text, for a screen reader's reading of it.
    QLineEdit* editor() const { return lineEdit(); }
    // Where the calendar button lies, in the picker's coordinates.
    QRect calendarButtonRect() const;

protected:
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void announceValue();
    bool showsNoDate() const;

    QString announced_;  // the value a screen reader was last told of
};
