// SPDX-License-Identifier: Apache-2.0
#include "model/Equipment.h"

#include <gtest/gtest.h>

#include "tests/model/ReaderCases.h"
#include "tests/platform/TimeZoneForTest.h"
#include "tests/support/WireSamples.h"

namespace {

using namespace samples;

// An item with one reservation.
Json item(std::int64_t idEquipamiento = 3) {
    // The reservation is left at its default values, while the item's id can be set so that one
    // list can hold two different items.
    return equipmentJson(idEquipamiento, Json::array({reservationJson()}));
}

// Builds the expected instants from UTC fields, without going through the local time zone, so they
// don't depend on the zone the test sets.
std::chrono::system_clock::time_point utc(int y, unsigned m, unsigned d, int h, int mi) {
    using namespace std::chrono;
    return sys_days{year{y} / month{m} / day{d}} + hours{h} + minutes{mi};
}

// Reservation times come without an offset and are taken as local time, so the zone has to be set
// before anything is read. In May Madrid is two hours ahead of UTC: 17:30 is expected as 15:30 and
// 18:00 as 16:00.
TEST(EquipmentReader, ReadsItemsAndReservationsInTheBackendOrder) {
    TimeZoneForTest zone("Europe/Madrid");
    // The later reservation first: nothing sorts them.
    const Json first = equipmentJson(
        3, Json::array({reservationJson(9, "2019-05-06T10:00:00", "2019-05-06T11:00:00"),
                        reservationJson(8, "2019-05-04T17:30:00", "2019-05-04T18:00:00")}));
    // An item without reservations still carries the member, as an empty array, and is read as an
    // empty list.
    Json second = equipmentJson(1, Json::array());
    second["nombreEquipamiento"] = "Remo";
    const auto items = readJson(Json::array({first, second}).dump(), readEquipments);
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 2u);

    const Equipment& a = *(*items)[0];
    EXPECT_EQ(a.idEquipamiento, 3);
    EXPECT_EQ(a.idCentroDeportivo, 3);
    EXPECT_EQ(a.nombreEquipamiento, "Bicicleta estática");
    EXPECT_EQ(a.descripcionEquipamiento, "Sala 2, junto a la ventana");
    ASSERT_EQ(a.reservas.size(), 2u);
    // Reservation 9 starts two days after reservation 8 but was sent first, so this order fails if
    // the reader sorts by time or by id.
    EXPECT_EQ(a.reservas[0]->idReserva, 9);
    EXPECT_EQ(a.reservas[1]->idReserva, 8);
    const Reservation& r = *a.reservas[1];
    EXPECT_EQ(r.idEquipamiento, 3);
    EXPECT_EQ(r.idAbonado, 41);
    EXPECT_EQ(r.reservaDesde, utc(2019, 5, 4, 15, 30));
    EXPECT_EQ(r.reservaHasta, utc(2019, 5, 4, 16, 0));

    const Equipment& b = *(*items)[1];
    EXPECT_EQ(b.idEquipamiento, 1);
    EXPECT_EQ(b.nombreEquipamiento, "Remo");
    EXPECT_TRUE(b.reservas.empty());
}

// The reservation says item 4 while it stands inside item 3. The reader keeps the 4 and neither
// corrects it nor refuses the list.
TEST(EquipmentReader, ReservationKeepsItsOwnItemId) {
    Json reservation = reservationJson();
    reservation["idEquipamiento"] = 4;
    const auto items = readJson(Json::array({equipmentJson(3, Json::array({reservation}))}).dump(),
                                readEquipments);
    ASSERT_TRUE(items);
    EXPECT_EQ((*items)[0]->reservas[0]->idEquipamiento, 4);
}

// An empty list is a successful read and differs from the empty optional that marks an unreadable
// body.
TEST(EquipmentReader, EmptyArrayIsAnEmptyList) {
    const auto items = readJson("[]", readEquipments);
    ASSERT_TRUE(items);
    EXPECT_TRUE(items->empty());
}

// A list is read whole or not at all: one bad element beside a valid item gives no result, not a
// shorter list.
TEST(EquipmentReader, OneBadItemSpoilsTheWholeList) {
    const Wrap inList = [](const Json& element) { return afterValid(item(), element); };
    std::vector<ReaderCase> cases = memberCases(item(), inList);
    for (auto& c : notObjectCases(inList)) cases.push_back(c);
    cases.push_back({"bare number", "42", false});
    cases.push_back({"an item instead of a list", item().dump(), false});
    // Built as text, since a Json object can't hold the same key twice. An item with a repeated id
    // is refused.
    cases.push_back({"item id twice", "[" + withDuplicate(item(), "idEquipamiento") + "]", false});
    expectCases(cases, readEquipments);
}

TEST(EquipmentReader, OneBadReservationSpoilsTheWholeList) {
    // Two levels of good data surround the reservation under test: a valid item before its own,
    // and a valid reservation before it in the same item. An error that deep still has to refuse
    // the list.
    const Wrap inItem = [](const Json& reservation) {
        return Json::array(
                   {item(1), equipmentJson(2, Json::array({reservationJson(), reservation}))})
            .dump();
    };
    std::vector<ReaderCase> cases = memberCases(reservationJson(), inItem);
    for (auto& c : notObjectCases(inItem)) cases.push_back(c);
    for (const char* text :
         {"2019-05-04T17:30", "2019-05-04", "2019-05-04 17:30:00", "2019-05-04T17:30:00Z",
          "2019-05-04T17:30:00.000", "2019-5-4T17:30:00"}) {
        // Each wrong form is tried at both ends of the reservation. The only form taken is the
        // full one with seconds: no missing part, no blank for the T, no zone letter, no fraction
        // and no month or day of one digit.
        for (const char* key : {"reservaDesde", "reservaHasta"}) {
            Json broken = reservationJson();
            broken[key] = text;
            cases.push_back({std::string(key) + " \"" + text + "\"", inItem(broken), false});
        }
    }
    expectCases(cases, readEquipments);
}

}  // namespace
