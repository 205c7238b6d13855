#include "services/ReservationService.h"
#include "tests/services/ServiceTestSupport.h"

namespace {

using ReservationServiceTest = ServiceTest;

TEST_F(ReservationServiceTest, ReservationIsSentWithItsIdsAsTextAndKeepsItsOwnId) {
    backend.on("POST", "/api/equipamiento/reservar").reply(200, R"({"idReserva": 31})");
    auto reservation = std::make_shared<Reservation>(3, 0, 41, dayAndTime("2019-05-04T17:30:00"),
                                                     dayAndTime("2019-05-04T18:00:00"));
    EXPECT_TRUE(ReservationService::createReservationForEquipment(UserId(7), reservation));
    EXPECT_EQ(reservation->idReserva, 0);
    const Json sent = Json::parse(backend.requests().at(0).body);
    EXPECT_EQ(sent, Json::parse(R"({"idEquipamiento": "3", "idAbonado": "41",
                                    "reservaDesde": "2019-05-04T17:30:00",
                                    "reservaHasta": "2019-05-04T18:00:00"})"));
}

}  // namespace
