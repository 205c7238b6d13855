#include "model/Reservation.h"

#include "model/JsonRead.h"
#include "model/JsonWrite.h"

Reservation::Reservation(std::int64_t idEquipamiento, std::int64_t idReserva,
                         std::int64_t idAbonado, Date reservaDesde, Date reservaHasta)
    : idEquipamiento(idEquipamiento),
      idReserva(idReserva),
      idAbonado(idAbonado),
      reservaDesde(reservaDesde),
      reservaHasta(reservaHasta) {}

std::string Reservation::jsonRepresentation() const {
    return prettyJson({
        {"idEquipamiento", std::to_string(idEquipamiento)},
        {"idAbonado", std::to_string(idAbonado)},
        {"reservaDesde", formatDate(reservaDesde, DatePattern::dayAndTime)},
        {"reservaHasta", formatDate(reservaHasta, DatePattern::dayAndTime)},
    });
}

std::optional<ReservationRef> readReservation(simdjson::ondemand::value value) {
    using namespace jsonread;
    static constexpr Names<5> names = {"reservaDesde", "reservaHasta", "idEquipamiento",
                                       "idReserva", "idAbonado"};
    ReservationRef reservation = std::make_shared<Reservation>(0, 0, 0, Date{}, Date{});
    Reservation& r = *reservation;
    const auto seen = readMembers(value, names, [&r](int index, Value& member) {
        switch (index) {
            case 0: return readDate(member, DatePattern::dayAndTime, r.reservaDesde);
            case 1: return readDate(member, DatePattern::dayAndTime, r.reservaHasta);
            case 2: return readInteger(member, r.idEquipamiento);
            case 3: return readInteger(member, r.idReserva);
            default: return readInteger(member, r.idAbonado);
        }
    });
    if (!seen || *seen != firstMembers(names.size())) return std::nullopt;
    return reservation;
}
