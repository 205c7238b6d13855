// SPDX-License-Identifier: Apache-2.0
#include "screens/toolkit/DatePicker.h"

#include <chrono>

namespace {

// A point in time as Qt's milliseconds since the epoch.
qint64 msSinceEpoch(Date date) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count();
}

}  // namespace

DatePicker::DatePicker(QWidget* parent) : QDateTimeEdit(QDateTime::currentDateTime(), parent) {
    setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    setCalendarPopup(true);
    setTimeSpec(Qt::LocalTime);
    // Every date a Date holds and the wire dates read (from 1677 to 2262), and no other: Qt's
    // own range would change a date of birth before 1752 when shown, and give dates a Date
    // cannot hold.
    const auto day = std::chrono::days(1);
    setDateTimeRange(
        QDateTime::fromMSecsSinceEpoch(msSinceEpoch(Date::min() + day), Qt::LocalTime),
        QDateTime::fromMSecsSinceEpoch(msSinceEpoch(Date::max() - day), Qt::LocalTime));
}

Date DatePicker::date() const {
    return Date(std::chrono::milliseconds(dateTime().toMSecsSinceEpoch()));
}

bool DatePicker::focusNextPrevChild(bool next) {
    // Past the editor's own use of Tab between its sections.
    return QWidget::focusNextPrevChild(next);
}

void DatePicker::setDate(Date date, bool) {
    setDateTime(QDateTime::fromMSecsSinceEpoch(msSinceEpoch(date), Qt::LocalTime));
}
