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

#include "model/JsonKeys.h"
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

// The creation body: the centre's id as a decimal string, name and description; the update
// body adds the item's id, also as a decimal string, and the server answers an update with the
// same keys (ids as numbers). The list carries every key, with the item's reservations.
struct EquipmentForms {
    enum : jsonkeys::Forms { body = 1, answer = 2, update = 4 };
};

template <class R = Equipment>
struct EquipmentKeys : EquipmentForms {
    static constexpr auto table = jsonkeys::table(
        jsonkeys::key<jsonkeys::DecimalText>("idEquipamiento", &R::idEquipamiento, answer | update),
        jsonkeys::key<jsonkeys::DecimalText>("idCentroDeportivo", &R::idCentroDeportivo,
                                             body | answer | update),
        jsonkeys::key("nombreEquipamiento", &R::nombreEquipamiento, body | answer | update),
        jsonkeys::key("descripcionEquipamiento", &R::descripcionEquipamiento,
                      body | answer | update),
        jsonkeys::key<jsonkeys::ListOf<ReservationKeys, readReservation>>("reservas", &R::reservas,
                                                                          answer));
};
