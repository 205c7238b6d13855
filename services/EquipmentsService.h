// SPDX-License-Identifier: Apache-2.0
#pragma once
// The centre's equipment items on the backend ("/api/equipamiento"). The user id is the acting
// user, sent as the idUsuario header.

#include <cstdint>
#include <vector>

#include "model/Equipment.h"
#include "model/TypedId.h"
#include "services/Loaded.h"

// What became of an item's removal.
enum class EquipmentRemoval {
    removed,
    hasPendingReservations,  // the backend refused with 409: reservations that have not ended
    failed,                  // no answer, or any other refusal
};

class EquipmentsService {
public:
    // GET /api/equipamiento/centro/<centerId>: the items with their reservations, both in the
    // backend's order; nothing when they could not be read (never part of a list).
    static Loaded<std::vector<EquipmentRef>> getEquipmentsForCenter(CenterId centerId,
                                                                    UserId userId);

    // POST /api/equipamiento/crear with the item body. True exactly on 200; the answer's body is
    // not read, so the item's id stays as it was.
    static bool createEquipment(UserId idUser, const EquipmentRef& equipment);

    // PUT /api/equipamiento/actualizar with the item's update body. True exactly on 200; the
    // answer's body is not read.
    static bool updateEquipment(UserId idUser, const EquipmentRef& equipment);

    // DELETE /api/equipamiento/<idEquipamiento>: the item with its past reservations.
    static EquipmentRemoval deleteEquipment(UserId idUser, const EquipmentRef& equipment);
};
