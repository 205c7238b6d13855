// SPDX-License-Identifier: Apache-2.0
#pragma once
// An equipment item of a centre with its reservations. The item is shared: the screens that
// show it and the one that reserves it hold the same instance and the same reservas list.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <simdjson.h>

#include "model/Reservation.h"

class Equipment;
using EquipmentRef = std::shared_ptr<Equipment>;

class Equipment {
public:
    std::int64_t idEquipamiento = 0;  // 0 for an item not yet created
    std::int64_t idCentroDeportivo = 0;
    std::string nombreEquipamiento;
    std::string descripcionEquipamiento;
    std::vector<ReservationRef> reservas;  // in the backend's order; empty when built

    Equipment(std::int64_t idEquipamiento, std::int64_t idCentroDeportivo,
              std::string nombreEquipamiento, std::string descripcionEquipamiento);

    // Creation body: "idCentroDeportivo" as a decimal string, name and description; neither
    // "idEquipamiento" nor "reservas".
    std::string jsonRepresentation() const;

    // Update body: the creation body with "idEquipamiento", also as a decimal string.
    std::string updateRepresentation() const;
};

// The equipment list: an array of item objects, each with its "reservas" array, both in the
// backend's order. One bad element anywhere gives no list at all.
std::optional<std::vector<EquipmentRef>> readEquipments(simdjson::ondemand::value value);
