// SPDX-License-Identifier: Apache-2.0
#include "model/Equipment.h"

#include <utility>

#include "model/JsonKeys.h"

// Builds equipment items, writes them as creation or update bodies, and reads lists of them with
// their reservations. One key table serves all three forms: ids are written as decimal text but
// read as JSON integers.
Equipment::Equipment(std::int64_t idEquipamiento, std::int64_t idCentroDeportivo,
                     std::string nombreEquipamiento, std::string descripcionEquipamiento)
    : idEquipamiento(idEquipamiento),
      idCentroDeportivo(idCentroDeportivo),
      nombreEquipamiento(std::move(nombreEquipamiento)),
      descripcionEquipamiento(std::move(descripcionEquipamiento)) {}

namespace {

// The item starts with placeholder values that the read overwrites. Every key of the answer form
// is required, reservas included, so one bad reservation fails its item and with it the whole
// list.
std::optional<EquipmentRef> readEquipment(jsonread::Value& value) {
    EquipmentRef equipment = RecordPool<Equipment>::make(0, 0, "", "");
    if (!jsonkeys::read<EquipmentKeys<>::table, EquipmentForms::answer>(value, *equipment))
        return std::nullopt;
    return equipment;
}

}  // namespace

std::string Equipment::jsonRepresentation() const {
    return jsonkeys::write<EquipmentKeys<>::table, EquipmentForms::body>(*this);
}

std::string Equipment::updateRepresentation() const {
    return jsonkeys::write<EquipmentKeys<>::table, EquipmentForms::update>(*this);
}

// The items of a list and their reservations are read into two pools (model/RecordPool.h).
std::optional<std::vector<EquipmentRef>> readEquipments(simdjson::ondemand::value value) {
    // Both scopes are opened before the list is read and stay open until it is complete, since
    // reading an item also reads its reservations.
    RecordPool<Equipment>::Scope equipments;
    RecordPool<Reservation>::Scope reservations;
    return jsonread::readList<EquipmentRef>(value, readEquipment);
}
