#include "services/EquipmentsService.h"

#include "services/FlagExchange.h"
#include "services/RequestFrame.h"

namespace {
constexpr const char* root = "/api/equipamiento";
}  // namespace

std::vector<EquipmentRef> EquipmentsService::getEquipmentsForCenter(std::int64_t centerId,
                                                                    std::int64_t userId) {
    return RequestFrame::exchange(
        FrameRequest::get({root, "/centro/", centerId}).actingUser(userId),
        std::vector<EquipmentRef>{}, {}, readEquipments);
}

bool EquipmentsService::createEquipment(std::int64_t idUser, EquipmentRef equipment) {
    return flagExchange(
        FrameRequest::post({root, "/crear"}, equipment->jsonRepresentation()).actingUser(idUser));
}
