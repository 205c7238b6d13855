// SPDX-License-Identifier: Apache-2.0
#include "screens/logic/ReservationLines.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

namespace {

// The weekday as the line shows it, Monday first.
std::string weekdayText(Date date) {
    static constexpr std::array<const char*, 7> names = {"lun", "mar", "mié", "jue",
                                                         "vie", "sáb", "dom"};
    // weekdayOf counts from 1 for Monday, hence the minus one: Sunday, 7, reads index 6. A value
    // outside 1 to 7 would read beyond the table.
    return names[static_cast<std::size_t>(weekdayOf(date) - 1)];
}

std::string dayText(Date date) { return weekdayText(date) + ' ' + formatDate(date, "dd/MM"); }

std::string timeText(Date date) { return formatDate(date, DatePattern::hourMinute); }

}  // namespace

std::string reservationSpanText(Date from, Date to) {
    std::string text = dayText(from) + ' ' + timeText(from) + " - ";
    // A span that ends exactly at midnight already ends on the next day, so both days are written:
    // "lun 21/12 23:00 - mar 22/12 00:00".
    if (formatDate(from, DatePattern::day) != formatDate(to, DatePattern::day))
        text += dayText(to) + ' ';
    return text + timeText(to);
}

std::vector<ReservationLineGroup> reservationLines(
    const std::vector<ReservationRef>& reservations, Date now,
    const std::function<std::string(const Reservation&)>& client) {
    std::vector<ReservationRef> upcoming;
    std::vector<ReservationRef> past;
    // The test is strict: a reservation that ends exactly at now counts as over, while one that
    // has started but not ended stays with the upcoming ones.
    for (const ReservationRef& reservation : reservations) {
        (reservation->reservaHasta > now ? upcoming : past).push_back(reservation);
    }
    std::vector<ReservationLineGroup> groups;
    // The pairs hold pointers, so the sort below works on the two vectors themselves. Their order
    // here is the order of the groups.
    for (auto [heading, members] :
         {std::pair{std::string(), &upcoming}, std::pair{std::string("Anteriores"), &past}}) {
        if (members->empty()) continue;
        // Stable, so reservations that start at the same moment keep the order they were given in.
        std::ranges::stable_sort(*members, {}, &Reservation::reservaDesde);
        ReservationLineGroup& group = groups.emplace_back(ReservationLineGroup{heading, {}});
        for (const ReservationRef& reservation : *members) {
            group.lines.push_back(
                {reservation,
                 reservationSpanText(reservation->reservaDesde, reservation->reservaHasta),
                 client(*reservation)});
        }
    }
    return groups;
}
