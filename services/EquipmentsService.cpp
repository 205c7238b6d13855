#include "services/EquipmentsService.h"

#include "services/FlagExchange.h"
#include "services/RequestFrame.h"

std::vector<EquipmentRef> EquipmentsService::getEquipmentsForCenter(CenterId centerId,
                                                                    UserId userId) {
    return RequestFrame::exchange(
        FrameRequest::to(api::getEquipmentsForCenter, {centerId}).actingUser(userId),
        std::vector<EquipmentRef>{}, {}, readEquipments);
}

bool EquipmentsService::createEquipment(UserId idUser, EquipmentRef equipment) {
    return flagExchange(FrameRequest::with(api::createEquipment, equipment->jsonRepresentation())
                            .actingUser(idUser));
}
