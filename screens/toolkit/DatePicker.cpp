// SPDX-License-Identifier: Apache-2.0
#include "screens/toolkit/DatePicker.h"

#include <QAccessible>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionComboBox>

#include <chrono>

namespace {

// A point in time as Qt's milliseconds since the epoch.
qint64 msSinceEpoch(Date date) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count();
}

// A small calendar sheet: a frame, its top band and two rings, in the application's tint.
void drawCalendarGlyph(QPainter& painter, const QRectF& area, const QColor& tint) {
    const double side = std::min(area.width(), area.height()) * 0.6;
    const QRectF sheet(area.center().x() - side / 2, area.center().y() - side / 2 + 1, side,
                       side * 0.9);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(tint, 1.4));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(sheet, 2, 2);
    painter.fillRect(QRectF(sheet.left(), sheet.top(), sheet.width(), sheet.height() * 0.28), tint);
    for (const double x : {sheet.left() + side * 0.28, sheet.right() - side * 0.28})
        painter.drawLine(QPointF(x, sheet.top() - 2.5), QPointF(x, sheet.top() + 1.5));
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
    calendarWidget()->setObjectName(QStringLiteral("datePickerCalendar"));
    calendarWidget()->setFirstDayOfWeek(Qt::Monday);
    calendarWidget()->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    lineEdit()->installEventFilter(this);
    announced_ = text();
    // Qt tells a screen reader of the new text itself, not of the new value.
    connect(this, &QDateTimeEdit::dateTimeChanged, this, &DatePicker::announceValue);
}

Date DatePicker::date() const {
    return Date(std::chrono::milliseconds(dateTime().toMSecsSinceEpoch()));
}

void DatePicker::setDate(Date date, bool) {
    setDateTime(QDateTime::fromMSecsSinceEpoch(msSinceEpoch(date), Qt::LocalTime));
}

void DatePicker::allowNoDate() {
    setSpecialValueText(QStringLiteral("Sin fecha"));
    calendarWidget()->installEventFilter(this);
    clearDate();
}

void DatePicker::clearDate() { setDateTime(minimumDateTime()); }

bool DatePicker::showsNoDate() const {
    return !specialValueText().isEmpty() && dateTime() == minimumDateTime();
}

std::optional<Date> DatePicker::chosenDate() const {
    if (showsNoDate()) return std::nullopt;
    return date();
}

QRect DatePicker::calendarButtonRect() const {
    QStyleOptionComboBox option;
    option.initFrom(this);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    return style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this);
}

bool DatePicker::focusNextPrevChild(bool next) {
    // Past the editor's own use of Tab between its sections.
    return QWidget::focusNextPrevChild(next);  // NOLINT(bugprone-parent-virtual-call)
}

bool DatePicker::eventFilter(QObject* watched, QEvent* event) {
    // A click leaves the caret inside a part of the date, where a typed digit makes no date and
    // is refused: the part under the click is selected instead, to be typed over.
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && !isReadOnly()) {
        watched->event(event);  // the field places the caret first
        if (!lineEdit()->hasSelectedText()) setSelectedSection(currentSection());
        return true;
    }
    if (watched == lineEdit() && event->type() == QEvent::KeyPress && showsNoDate()) {
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        if (typed.size() == 1 && typed.front().isDigit()) {
            setDateTime(QDateTime(QDate::currentDate(), QTime(0, 0), Qt::LocalTime));
            setSelectedSection(QDateTimeEdit::DaySection);
        }
    }
    if (watched == calendarWidget() && event->type() == QEvent::Show && showsNoDate()) {
        const QDate today = QDate::currentDate();
        calendarWidget()->setCurrentPage(today.year(), today.month());
    }
    return QDateTimeEdit::eventFilter(watched, event);
}

void DatePicker::paintEvent(QPaintEvent* event) {
    QDateTimeEdit::paintEvent(event);
    QPainter painter(this);
    const QColor tint =
        isEnabled() && !isReadOnly() ? QColor(0x0a, 0x84, 0xff) : QColor(0x8e, 0x8e, 0x93);
    drawCalendarGlyph(painter, calendarButtonRect(), tint);
}

void DatePicker::announceValue() {
    const QString shown = text();
    if (shown == announced_) return;
    announced_ = shown;
    QAccessibleValueChangeEvent event(this, shown);
    QAccessible::updateAccessibility(&event);
}
