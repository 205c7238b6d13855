// SPDX-License-Identifier: Apache-2.0
#include "model/Equipment.h"

#include <utility>

#include "model/JsonKeys.h"

Equipment::Equipment(std::int64_t idEquipamiento, std::int64_t idCentroDeportivo,
                     std::string nombreEquipamiento, std::string descripcionEquipamiento)
    : idEquipamiento(idEquipamiento),
      idCentroDeportivo(idCentroDeportivo),
      nombreEquipamiento(std::move(nombreEquipamiento)),
      descripcionEquipamiento(std::move(descripcionEquipamiento)) {}

namespace {

using namespace jsonkeys;

// The creation body: the centre's id as a decimal string, name and description; the update
// body adds the item's id, also as a decimal string. The list carries every key, with the
// item's reservations.
enum : Forms { body = 1, answer = 2, update = 4 };

constexpr auto equipmentKeys = table(
    key<DecimalText>("idEquipamiento", &Equipment::idEquipamiento, answer | update),
    key<DecimalText>("idCentroDeportivo", &Equipment::idCentroDeportivo, body | answer | update),
    key("nombreEquipamiento", &Equipment::nombreEquipamiento, body | answer | update),
    key("descripcionEquipamiento", &Equipment::descripcionEquipamiento, body | answer | update),
    key<ListOf<readReservation>>("reservas", &Equipment::reservas, answer));

std::optional<EquipmentRef> readEquipment(jsonread::Value& value) {
    EquipmentRef equipment = RecordPool<Equipment>::make(0, 0, "", "");
    if (!read<equipmentKeys, answer>(value, *equipment)) return std::nullopt;
    return equipment;
}

}  // namespace

std::string Equipment::jsonRepresentation() const { return write<equipmentKeys, body>(*this); }

std::string Equipment::updateRepresentation() const { return write<equipmentKeys, update>(*this); }

// The items of a list and their reservations are read into two pools (model/RecordPool.h).
std::optional<std::vector<EquipmentRef>> readEquipments(simdjson::ondemand::value value) {
    RecordPool<Equipment>::Scope equipments;
    RecordPool<Reservation>::Scope reservations;
    return jsonread::readList<EquipmentRef>(value, readEquipment);
}
