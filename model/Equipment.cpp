#include "model/Equipment.h"

#include <utility>

#include "model/JsonRead.h"
#include "model/JsonWrite.h"

Equipment::Equipment(std::int64_t idEquipamiento, std::int64_t idCentroDeportivo,
                     std::string nombreEquipamiento, std::string descripcionEquipamiento)
    : idEquipamiento(idEquipamiento),
      idCentroDeportivo(idCentroDeportivo),
      nombreEquipamiento(std::move(nombreEquipamiento)),
      descripcionEquipamiento(std::move(descripcionEquipamiento)) {}

std::string Equipment::jsonRepresentation() const {
    return prettyJson({
        {"idCentroDeportivo", std::to_string(idCentroDeportivo)},
        {"nombreEquipamiento", nombreEquipamiento},
        {"descripcionEquipamiento", descripcionEquipamiento},
    });
}

namespace {

using namespace jsonread;

std::optional<EquipmentRef> readEquipment(Value& value) {
    static constexpr Names<5> names = {"idEquipamiento", "idCentroDeportivo", "nombreEquipamiento",
                                       "descripcionEquipamiento", "reservas"};
    EquipmentRef equipment = std::make_shared<Equipment>(0, 0, "", "");
    Equipment& e = *equipment;
    const auto seen = readMembers(value, names, [&e](int index, Value& member) {
        switch (index) {
            case 0: return readInteger(member, e.idEquipamiento);
            case 1: return readInteger(member, e.idCentroDeportivo);
            case 2: return readText(member, e.nombreEquipamiento);
            case 3: return readText(member, e.descripcionEquipamiento);
            default: {
                auto reservas = readList<ReservationRef>(
                    member, [](Value& item) { return readReservation(item); });
                if (!reservas) return false;
                e.reservas = std::move(*reservas);
                return true;
            }
        }
    });
    if (!seen || *seen != firstMembers(names.size())) return std::nullopt;
    return equipment;
}

}  // namespace

std::optional<std::vector<EquipmentRef>> readEquipments(simdjson::ondemand::value value) {
    return readList<EquipmentRef>(value, [](Value& item) { return readEquipment(item); });
}
