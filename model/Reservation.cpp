// SPDX-License-Identifier: Apache-2.0
#include "model/Reservation.h"

#include "model/JsonKeys.h"

Reservation::Reservation(std::int64_t idEquipamiento, std::int64_t idReserva,
                         std::int64_t idAbonado, Date reservaDesde, Date reservaHasta)
    : idEquipamiento(idEquipamiento),
      idReserva(idReserva),
      idAbonado(idAbonado),
      reservaDesde(reservaDesde),
      reservaHasta(reservaHasta) {}

std::string Reservation::jsonRepresentation() const {
    // The idReserva entry carries only the answer bit, so even a reservation with idReserva 7 is
    // written without it.
    return jsonkeys::write<ReservationKeys<>::table, ReservationForms::body>(*this);
}

std::optional<ReservationRef> readReservation(simdjson::ondemand::value value) {
    // In the pool of the equipment list being read, when one is (model/RecordPool.h).
    ReservationRef reservation = RecordPool<Reservation>::make(0, 0, 0, Date{}, Date{});
    // When the record came from a pool, a failed read does not free its slot: the slot stays used
    // until the whole pool goes.
    if (!jsonkeys::read<ReservationKeys<>::table, ReservationForms::answer>(value, *reservation))
        return std::nullopt;
    return reservation;
}
