#include "screens/ReservationLines.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

// The weekday as the line shows it, Monday first.
QString weekdayText(Date date) {
    static const std::array<QString, 7> names = {
        QStringLiteral("lun"), QStringLiteral("mar"), QStringLiteral("mié"), QStringLiteral("jue"),
        QStringLiteral("vie"), QStringLiteral("sáb"), QStringLiteral("dom")};
    return names[static_cast<std::size_t>(weekdayOf(date) - 1)];
}

QString dayText(Date date) {
    return weekdayText(date) + QLatin1Char(' ') + QString::fromStdString(formatDate(date, "dd/MM"));
}

QString timeText(Date date) {
    return QString::fromStdString(formatDate(date, DatePattern::hourMinute));
}

}  // namespace

QString reservationSpanText(Date from, Date to) {
    QString text = dayText(from) + QLatin1Char(' ') + timeText(from) + QStringLiteral(" - ");
    if (formatDate(from, DatePattern::day) != formatDate(to, DatePattern::day))
        text += dayText(to) + QLatin1Char(' ');
    return text + timeText(to);
}

QString reservationLines(const std::vector<ReservationRef>& reservations, Date now,
                         const std::function<QString(const Reservation&)>& client) {
    std::vector<const Reservation*> upcoming;
    std::vector<const Reservation*> past;
    for (const ReservationRef& reservation : reservations) {
        (reservation->reservaHasta > now ? upcoming : past).push_back(reservation.get());
    }
    const auto byStart = [](const Reservation* a, const Reservation* b) {
        return a->reservaDesde < b->reservaDesde;
    };
    std::stable_sort(upcoming.begin(), upcoming.end(), byStart);
    std::stable_sort(past.begin(), past.end(), byStart);

    QString text;
    const auto append = [&](const Reservation* reservation) {
        text += reservationSpanText(reservation->reservaDesde, reservation->reservaHasta) +
                QStringLiteral(": ") + client(*reservation) + QLatin1Char('\n');
    };
    for (const Reservation* reservation : upcoming) append(reservation);
    if (!past.empty()) text += QStringLiteral("Anteriores\n");
    for (const Reservation* reservation : past) append(reservation);
    return text;
}
