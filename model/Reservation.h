// SPDX-License-Identifier: Apache-2.0
#pragma once
// One reservation of one equipment item by one client over a span of time.

#include <cstdint>
#include <memory>
#include <optional>

#include <simdjson.h>

#include "model/JsonKeys.h"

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

// The creation body writes the ids as decimal strings and leaves the reservation's own id out;
// the equipment list carries every key, ids as numbers.
struct ReservationForms {
    enum : jsonkeys::Forms { body = 1, answer = 2 };
};

template <class R = Reservation>
struct ReservationKeys : ReservationForms {
    static constexpr auto table = jsonkeys::table(
        jsonkeys::key("idReserva", &R::idReserva, answer),
        jsonkeys::key<jsonkeys::DecimalText>("idEquipamiento", &R::idEquipamiento, body | answer),
        jsonkeys::key<jsonkeys::DecimalText>("idAbonado", &R::idAbonado, body | answer),
        jsonkeys::key<jsonkeys::DayAndTime>("reservaDesde", &R::reservaDesde, body | answer),
        jsonkeys::key<jsonkeys::DayAndTime>("reservaHasta", &R::reservaHasta, body | answer));
};
