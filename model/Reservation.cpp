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

namespace {

using namespace jsonkeys;

// The creation body writes the ids as decimal strings and leaves the reservation's own id out;
// the equipment list carries every key, ids as numbers.
enum : Forms { body = 1, answer = 2 };

constexpr auto reservationKeys =
    table(key<DecimalText>("idEquipamiento", &Reservation::idEquipamiento, body | answer),
          key("idReserva", &Reservation::idReserva, answer),
          key<DecimalText>("idAbonado", &Reservation::idAbonado, body | answer),
          key<DayAndTime>("reservaDesde", &Reservation::reservaDesde, body | answer),
          key<DayAndTime>("reservaHasta", &Reservation::reservaHasta, body | answer));

}  // namespace

std::string Reservation::jsonRepresentation() const { return write<reservationKeys, body>(*this); }

std::optional<ReservationRef> readReservation(simdjson::ondemand::value value) {
    // In the pool of the equipment list being read, when one is (model/RecordPool.h).
    ReservationRef reservation = RecordPool<Reservation>::make(0, 0, 0, Date{}, Date{});
    if (!read<reservationKeys, answer>(value, *reservation)) return std::nullopt;
    return reservation;
}
