// SPDX-License-Identifier: Apache-2.0
#pragma once
// Reservations of equipment items on the backend (under "/api/equipamiento").

#include <cstdint>

#include "model/Reservation.h"
#include "model/TypedId.h"
#include "services/Sent.h"

class ReservationService {
public:
    // POST /api/equipamiento/reservar with the reservation body, acting as idUser. Success exactly
    // on 200, otherwise the answer's status (409: the span overlaps another reservation of the
    // item); the answer's body is not read, so the reservation's id stays as it was.
    static Sent createReservationForEquipment(UserId idUser, const ReservationRef& reservation);

    // DELETE /api/equipamiento/reservas/<idReserva>, acting as idUser. True exactly on 200.
    static bool cancelReservation(UserId idUser, const ReservationRef& reservation);
};
