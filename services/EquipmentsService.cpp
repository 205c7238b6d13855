// SPDX-License-Identifier: Apache-2.0
#include "services/EquipmentsService.h"

#include "services/FlagExchange.h"
#include "services/RequestFrame.h"

// Lists, creates, changes and removes a centre's equipment, one request per call. Creating and
// updating give a plain flag, while removal has three outcomes, because pending reservations are a
// refusal the caller can explain.
Loaded<std::vector<EquipmentRef>> EquipmentsService::getEquipmentsForCenter(CenterId centerId,
                                                                            UserId userId) {
    return RequestFrame::load(
        FrameRequest::to(api::getEquipmentsForCenter, {centerId}).actingUser(userId),
        readEquipments);
}

bool EquipmentsService::createEquipment(UserId idUser, const EquipmentRef& equipment) {
    return flagExchange(FrameRequest::with(api::createEquipment, equipment->jsonRepresentation())
                            .actingUser(idUser));
}

bool EquipmentsService::updateEquipment(UserId idUser, const EquipmentRef& equipment) {
    // Updating sends its own representation of the item, not the one used for creating, so a new
    // member may have to be added to both.
    return flagExchange(FrameRequest::with(api::updateEquipment, equipment->updateRepresentation())
                            .actingUser(idUser));
}

EquipmentRemoval EquipmentsService::deleteEquipment(UserId idUser, const EquipmentRef& equipment) {
    return RequestFrame::exchange(
        FrameRequest::to(api::deleteEquipment, {equipment->idEquipamiento}).actingUser(idUser),
        EquipmentRemoval::failed,
        {.succeeded = [](EquipmentRemoval& removal) { removal = EquipmentRemoval::removed; },
         .refused =
             [](EquipmentRemoval& removal, int status) {
                 if (status == 409) removal = EquipmentRemoval::hasPendingReservations;
             }});
}
