// SPDX-License-Identifier: Apache-2.0
#pragma once
// An item's reservations as the equipment details screen lists them: one line per reservation,
// "lun 21/12 09:00 - 10:00: García López, Lucía" (both days when the span passes midnight:
// "lun 21/12 22:00 - mar 22/12 01:00: ..."), in the device's time zone. The ones not over yet
// come first, by start; the ones over come after the heading "Anteriores", by start too.

#include "model/Reservation.h"

#include <functional>
#include <string>
#include <vector>

// The reservation's span as its line begins: day, start, " - ", then the end.
std::string reservationSpanText(Date from, Date to);

struct ReservationLine {
    ReservationRef reservation;
    std::string span;    // as reservationSpanText writes it
    std::string client;  // "surnames, name"

    std::string text() const { return span + ": " + client; }
};

// The lines under one heading: none for the reservations not over, "Anteriores" for the others.
struct ReservationLineGroup {
    std::string heading;
    std::vector<ReservationLine> lines;
};

// The groups that have lines, the one not over first. `client` gives the "surnames, name" of a
// reservation's client; it is asked once per reservation, in the order the lines are listed.
std::vector<ReservationLineGroup> reservationLines(
    const std::vector<ReservationRef>& reservations, Date now,
    const std::function<std::string(const Reservation&)>& client);
