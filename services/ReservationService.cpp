#include "services/ReservationService.h"

#include "services/FlagExchange.h"

bool ReservationService::createReservationForEquipment(UserId idUser, ReservationRef reservation) {
    return flagExchange(
        FrameRequest::with(api::createReservationForEquipment, reservation->jsonRepresentation())
            .actingUser(idUser));
}
