#include "services/ReservationService.h"
#include "tests/services/ServiceTestSupport.h"

namespace {

using ReservationServiceTest = ServiceTest;

TEST_F(ReservationServiceTest, ReservationIsSentWithItsIdsAsTextAndKeepsItsOwnId) {
    backend.on("POST", "/api/equipamiento/reservar").reply(200, R"({"idReserva": 31})");
    auto reservation = std::make_shared<Reservation>(3, 0, 41, dayAndTime(value::reservaDesde),
                                                     dayAndTime(value::reservaHasta));
    EXPECT_TRUE(ReservationService::createReservationForEquipment(UserId(7), reservation));
    EXPECT_EQ(reservation->idReserva, 0);
    EXPECT_EQ(nlohmann::json::parse(backend.requests().at(0).body), Forms::reservation(3, 41));
}

}  // namespace
