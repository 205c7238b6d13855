// SPDX-License-Identifier: Apache-2.0
#pragma once
// One reservation of one equipment item by one client over a span of time.

#include <cstdint>
#include <memory>
#include <optional>

#include <simdjson.h>

#include "platform/DateText.h"

class Reservation;
using ReservationRef = std::shared_ptr<Reservation>;

class Reservation {
public:
    std::int64_t idEquipamiento = 0;
    std::int64_t idReserva = 0;  // 0 until the backend has assigned one
    std::int64_t idAbonado = 0;
    Date reservaDesde;
    Date reservaHasta;  // not tied to reservaDesde: an end before the start is sent as it is

    Reservation(std::int64_t idEquipamiento, std::int64_t idReserva, std::int64_t idAbonado,
                Date reservaDesde, Date reservaHasta);

    // Creation body: ids as decimal strings, the two points in time as
    // "yyyy-MM-dd'T'HH:mm:ss" texts; "idReserva" left out.
    std::string jsonRepresentation() const;
};

// A reservation object of the equipment list: "reservaDesde", "reservaHasta" (date-time texts),
// "idEquipamiento", "idReserva", "idAbonado" (integers); other members ignored.
std::optional<ReservationRef> readReservation(simdjson::ondemand::value value);
