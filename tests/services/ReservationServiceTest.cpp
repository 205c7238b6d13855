// SPDX-License-Identifier: Apache-2.0
#include "services/ReservationService.h"
#include "tests/services/ServiceTestSupport.h"

namespace {

using ReservationServiceTest = ServiceTest;

TEST_F(ReservationServiceTest, ReservationIsSentWithItsIdsAsTextAndKeepsItsOwnId) {
    backend.on("POST", "/api/equipamiento/reservar").reply(200, R"({"idReserva": 31})");
    auto reservation = std::make_shared<Reservation>(3, 0, 41, dayAndTime(value::reservaDesde),
                                                     dayAndTime(value::reservaHasta));
    const Sent sent = ReservationService::createReservationForEquipment(UserId(7), reservation);
    EXPECT_TRUE(sent);
    EXPECT_EQ(sent.status, 200);
    // The answer offers 31, but the caller's record keeps the 0 it was built with.
    EXPECT_EQ(reservation->idReserva, 0);
    EXPECT_EQ(nlohmann::json::parse(backend.requests().at(0).body), Forms::reservation(3, 41));
}

TEST_F(ReservationServiceTest, ARefusalTellsItsStatus) {
    auto reservation = std::make_shared<Reservation>(3, 0, 41, dayAndTime("2019-05-04T17:30:00"),
                                                     dayAndTime("2019-05-04T18:00:00"));
    // 201 stands among the refusals because, here too, success means exactly 200.
    for (const int status : {409, 400, 500, 201}) {
        backend.on("POST", "/api/equipamiento/reservar").reply(status);
        const Sent sent = ReservationService::createReservationForEquipment(UserId(7), reservation);
        EXPECT_FALSE(sent);
        EXPECT_EQ(sent.status, status);
    }
    backend.on("POST", "/api/equipamiento/reservar").closeWithoutAnswer();
    const Sent unanswered =
        ReservationService::createReservationForEquipment(UserId(7), reservation);
    EXPECT_FALSE(unanswered);
    // With no answer there is no HTTP status to pass on, and 0 marks that.
    EXPECT_EQ(unanswered.status, 0);
}

}  // namespace
