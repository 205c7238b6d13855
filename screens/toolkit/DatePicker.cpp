#include "screens/toolkit/DatePicker.h"

DatePicker::DatePicker(QWidget* parent) : QDateTimeEdit(QDateTime::currentDateTime(), parent) {
    setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    setCalendarPopup(true);
    setTimeSpec(Qt::LocalTime);
}

Date DatePicker::date() const {
    return Date(std::chrono::milliseconds(dateTime().toMSecsSinceEpoch()));
}

bool DatePicker::focusNextPrevChild(bool next) {
    // Past the editor's own use of Tab between its sections.
    return QWidget::focusNextPrevChild(next);
}

void DatePicker::setDate(Date date, bool) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch());
    setDateTime(QDateTime::fromMSecsSinceEpoch(ms.count(), Qt::LocalTime));
}
