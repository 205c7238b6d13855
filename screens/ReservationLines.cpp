// SPDX-License-Identifier: Apache-2.0
#include "screens/ReservationLines.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

namespace {

// The weekday as the line shows it, Monday first.
QString weekdayText(Date date) {
    static const std::array<QString, 7> names = {
        QStringLiteral("lun"), QStringLiteral("mar"), QStringLiteral("mié"), QStringLiteral("jue"),
        QStringLiteral("vie"), QStringLiteral("sáb"), QStringLiteral("dom")};
    // weekdayOf has to return 1 for Monday up to 7 for Sunday; 1 becomes index 0, "lun", and 7
    // index 6, "dom".
    return names[static_cast<std::size_t>(weekdayOf(date) - 1)];
}

QString dayText(Date date) {
    return weekdayText(date) + QLatin1Char(' ') + QString::fromStdString(formatDate(date, "dd/MM"));
}

QString timeText(Date date) {
    return QString::fromStdString(formatDate(date, DatePattern::hourMinute));
}

}  // namespace

// The end's day is written only when it differs from the start's: "lun 03/06 10:00 - 11:30", but
// "lun 03/06 23:00 - mar 04/06 01:00" across midnight.
QString reservationSpanText(Date from, Date to) {
    QString text = dayText(from) + QLatin1Char(' ') + timeText(from) + QStringLiteral(" - ");
    if (formatDate(from, DatePattern::day) != formatDate(to, DatePattern::day))
        text += dayText(to) + QLatin1Char(' ');
    return text + timeText(to);
}

std::vector<ReservationLineGroup> reservationLines(
    const std::vector<ReservationRef>& reservations, Date now,
    const std::function<QString(const Reservation&)>& client) {
    std::vector<ReservationRef> upcoming;
    std::vector<ReservationRef> past;
    // The end decides, not the start: a reservation still running counts as upcoming, and one
    // ending exactly at now is past.
    for (const ReservationRef& reservation : reservations) {
        (reservation->reservaHasta > now ? upcoming : past).push_back(reservation);
    }
    std::vector<ReservationLineGroup> groups;
    // Upcoming reservations come first, under an empty heading.
    for (auto [heading, members] :
         {std::pair{QString(), &upcoming}, std::pair{QStringLiteral("Anteriores"), &past}}) {
        // A group without reservations is left out, heading included, so no reservations at all
        // give an empty result.
        if (members->empty()) continue;
        // Both groups run from the earliest start to the latest, and equal starts keep the order
        // they were given in.
        std::ranges::stable_sort(*members, {}, &Reservation::reservaDesde);
        ReservationLineGroup& group = groups.emplace_back(ReservationLineGroup{heading, {}});
        for (const ReservationRef& reservation : *members) {
            // The client callback runs once per reservation, in display order, even when one
            // client has several; a costly callback is paid for each time.
            group.lines.push_back(
                {reservation,
                 reservationSpanText(reservation->reservaDesde, reservation->reservaHasta),
                 client(*reservation)});
        }
    }
    return groups;
}
