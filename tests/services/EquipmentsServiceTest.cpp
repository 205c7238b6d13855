// SPDX-License-Identifier: Apache-2.0
#include "services/EquipmentsService.h"
#include "tests/services/ServiceTestSupport.h"

#include <optional>

namespace {

using EquipmentsServiceTest = ServiceTest;

// The scripted ids run 9, 2, 5 and the first item's reservations 21, 20, neither ascending nor
// descending by item, so sorting by id or by start time at either level would break the checks.
TEST_F(EquipmentsServiceTest, ItemsAndTheirReservationsKeepTheBackendsOrder) {
    // Reservations listed later-first: nothing may sort them.
    const Json answer = Json::array({
        equipmentJson(
            9, Json::array({reservationJson(21, "2019-05-06T10:00:00", "2019-05-06T11:00:00"),
                            reservationJson(20, "2019-05-04T17:30:00", "2019-05-04T18:00:00")})),
        equipmentJson(2),
        equipmentJson(5, Json::array({reservationJson(30)})),
    });
    // The centre id 4 is the last part of the path; a call with the two ids swapped would miss
    // this script.
    backend.on("GET", "/api/equipamiento/centro/4").reply(200, answer.dump());

    const Loaded<std::vector<EquipmentRef>> loaded =
        EquipmentsService::getEquipmentsForCenter(CenterId(4), UserId(7));
    // Ends the test on a failed load, before the result is dereferenced.
    ASSERT_TRUE(loaded);
    const std::vector<EquipmentRef>& items = *loaded;

    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]->idEquipamiento, 9);
    EXPECT_EQ(items[1]->idEquipamiento, 2);
    EXPECT_EQ(items[2]->idEquipamiento, 5);
    EXPECT_EQ(items[0]->nombreEquipamiento, "Bicicleta estática");
    ASSERT_EQ(items[0]->reservas.size(), 2u);
    EXPECT_EQ(items[0]->reservas[0]->idReserva, 21);
    EXPECT_EQ(items[0]->reservas[1]->idReserva, 20);
    // Formatting the parsed date back to text shows that day and time survived the round trip.
    EXPECT_EQ(formatDate(items[0]->reservas[1]->reservaDesde, DatePattern::dayAndTime),
              "2019-05-04T17:30:00");
    EXPECT_TRUE(items[1]->reservas.empty());
    EXPECT_EQ(items[2]->reservas.size(), 1u);
}

// Loading is all or nothing: one unreadable entry fails the whole list, so a caller never takes a
// shortened list for the complete one.
TEST_F(EquipmentsServiceTest, OneBadItemOrReservationGivesNoItemAtAll) {
    Json withoutReservas = equipmentJson(2);
    withoutReservas.erase("reservas");
    Json idAsText = equipmentJson(2);
    idAsText["idEquipamiento"] = "2";
    // The date has a space instead of the T and lacks seconds, so the fault sits one level below
    // the item.
    Json badReservation = equipmentJson(2, Json::array({reservationJson(3, "2019-05-04 17:30")}));
    Json reservationWithoutId = equipmentJson(2, Json::array({reservationJson(3)}));
    reservationWithoutId["reservas"][0].erase("idReserva");
    for (const Json& bad : {withoutReservas, idAsText, badReservation, reservationWithoutId}) {
        SCOPED_TRACE(bad.dump());
        // A valid item comes first, so a parser that kept what it had read so far would return one
        // item and fail the check.
        backend.on("GET", "/api/equipamiento/centro/4")
            .reply(200, Json::array({equipmentJson(1), bad}).dump());
        EXPECT_FALSE(EquipmentsService::getEquipmentsForCenter(CenterId(4), UserId(7)));
    }
}

TEST_F(EquipmentsServiceTest, RemovalRefusedForPendingReservationsIsToldApart) {
    // Id 3 is what leads the call to the path scripted below.
    auto equipment = std::make_shared<Equipment>(3, 12, "Remo", "Sala 1");
    const struct {
        int status;
        EquipmentRemoval removal;
    } cases[] = {
        {200, EquipmentRemoval::removed}, {409, EquipmentRemoval::hasPendingReservations},
        {404, EquipmentRemoval::failed},  {403, EquipmentRemoval::failed},
        {500, EquipmentRemoval::failed},
    };
    // Only 409 has a meaning of its own; 403, 404 and 500 all come back as a plain failure.
    for (const auto& answer : cases) {
        SCOPED_TRACE(answer.status);
        backend.on("DELETE", "/api/equipamiento/3").reply(answer.status, "{}");
        EXPECT_EQ(EquipmentsService::deleteEquipment(UserId(7), equipment), answer.removal);
    }
    // There is no status to put in the table when the connection just closes. The removal is a
    // keyed write and may be sent again, but it must still end as failed.
    backend.on("DELETE", "/api/equipamiento/3").closeWithoutAnswer();
    EXPECT_EQ(EquipmentsService::deleteEquipment(UserId(7), equipment), EquipmentRemoval::failed);
}

}  // namespace
