// SPDX-License-Identifier: Apache-2.0
#include "services/ReservationService.h"

#include "services/FlagExchange.h"

// Both calls name idUser as the acting user; creating sends the whole reservation as JSON and
// hands back the status, while cancelling sends just idReserva and reduces the answer to a bool.
Sent ReservationService::createReservationForEquipment(UserId idUser,
                                                       const ReservationRef& reservation) {
    return sentExchange(
        FrameRequest::with(api::createReservationForEquipment, reservation->jsonRepresentation())
            .actingUser(idUser));
}

bool ReservationService::cancelReservation(UserId idUser, const ReservationRef& reservation) {
    return flagExchange(
        FrameRequest::to(api::cancelReservation, {reservation->idReserva}).actingUser(idUser));
}
