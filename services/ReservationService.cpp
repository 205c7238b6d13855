#include "services/ReservationService.h"

#include "services/FlagExchange.h"

bool ReservationService::createReservationForEquipment(std::int64_t idUser,
                                                       ReservationRef reservation) {
    return flagExchange(
        FrameRequest::post({"/api/equipamiento", "/reservar"}, reservation->jsonRepresentation())
            .actingUser(idUser));
}
