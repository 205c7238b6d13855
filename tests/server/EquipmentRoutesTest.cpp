// SPDX-License-Identifier: Apache-2.0
// Equipment items and their reservations, against the real server on both engines.

#include <gtest/gtest.h>

#include "tests/server/support/ServerFixture.h"
#include "tests/server/support/Snapshot.h"

namespace {

// Sends equipment and reservation requests to the running server and checks the status, the answer
// and then what the centre's list shows. Before each test SetUp makes one manager with a centre,
// one client and one item, so a list of size 1 means that nothing was added. Tests book through
// reserve and read the result back through listed, both acting as that manager. Refusals are
// checked by reading the list again, since a right status alone would not show that nothing was
// stored.
class EquipmentRoutesTest : public ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so without
        // this check the requests below would run after a set-up that did not finish.
        if (!IsSkipped() && !HasFatalFailure()) {
            manager = createManager("equipos@correo.example");
            client = createClient(manager, "Rita", "Mora");
            item = createEquipment(manager, "Remo");
        }
    }

    // The answer is handed back unchecked because many tests expect a refusal. The booking is for
    // the fixture's client, so a test that needs another client has to post the form itself.
    ApiAnswer reserve(std::int64_t equipment, const std::string& from, const std::string& until) {
        return api->post("/api/equipamiento/reservar",
                         Forms::reservation(equipment, client, from, until), manager.user);
    }

    // The status is not checked here: if the read were refused, its error body would come back in
    // place of the list.
    nlohmann::json listed() {
        return api->get("/api/equipamiento/centro/" + std::to_string(manager.centre), manager.user)
            .json();
    }

    Manager manager;
    std::int64_t client = 0;
    std::int64_t item = 0;
};

TEST_P(EquipmentRoutesTest, ListHoldsItemsWithTheirReservationsAsSent) {
    // Made after the fixture's item, so it must come second in the list.
    const std::int64_t bike = createEquipment(manager, "Bicicleta");
    // Not in chronological order: the list keeps creation order.
    const ApiAnswer late = reserve(item, "2019-05-04T17:30:00", "2019-05-04T18:00:00");
    const ApiAnswer early = reserve(item, "2019-05-03T09:00:00", "2019-05-03T10:00:00");
    ASSERT_EQ(late.status, 200) << late.text;
    ASSERT_EQ(early.status, 200) << early.text;

    // The whole list is compared at once, so a missing or an extra field fails too. The order of
    // keys in an object does not matter to the comparison, but the order of items and of
    // reservations does.
    const nlohmann::json expected = nlohmann::json::array({
        {{"idEquipamiento", item},
         {"idCentroDeportivo", manager.centre},
         {"nombreEquipamiento", "Remo"},
         {"descripcionEquipamiento", samples::value::descripcionEquipamiento},
         {"reservas",
          {{{"idReserva", late.json().at("idReserva")},
            {"idEquipamiento", item},
            {"idAbonado", client},
            {"reservaDesde", "2019-05-04T17:30:00"},
            {"reservaHasta", "2019-05-04T18:00:00"}},
           {{"idReserva", early.json().at("idReserva")},
            {"idEquipamiento", item},
            {"idAbonado", client},
            {"reservaDesde", "2019-05-03T09:00:00"},
            {"reservaHasta", "2019-05-03T10:00:00"}}}}},
        {{"idEquipamiento", bike},
         {"idCentroDeportivo", manager.centre},
         {"nombreEquipamiento", "Bicicleta"},
         {"descripcionEquipamiento", samples::value::descripcionEquipamiento},
         {"reservas", nlohmann::json::array()}},
    });
    EXPECT_EQ(listed(), expected);
}

TEST_P(EquipmentRoutesTest, OverlappingSpansAreRefusedAndTouchingOnesAccepted) {
    // This hour, 10:00 to 11:00, is the one the cases below are measured against.
    ASSERT_EQ(reserve(item, "2024-03-10T10:00:00", "2024-03-10T11:00:00").status, 200);
    const std::int64_t other = createEquipment(manager, "Cinta");

    // The cases run in order on one database, and an accepted one stays booked for those after it.
    // A span includes its start but not its end: ending at 10:00:01 shares one second with the
    // booked hour and is refused, while ending at 10:00:00 is accepted. Spans with no length or a
    // negative one give 400, not the 409 of an overlap.
    const struct {
        std::int64_t equipment;
        const char* from;
        const char* until;
        int status;
    } cases[] = {
        {item, "2024-03-10T10:30:00", "2024-03-10T11:30:00", 409},   // overlaps the end
        {item, "2024-03-10T09:30:00", "2024-03-10T10:00:01", 409},   // overlaps the start
        {item, "2024-03-10T10:15:00", "2024-03-10T10:45:00", 409},   // inside
        {item, "2024-03-10T09:00:00", "2024-03-10T12:00:00", 409},   // around
        {item, "2024-03-10T10:00:00", "2024-03-10T11:00:00", 409},   // the same span
        {item, "2024-03-10T11:00:00", "2024-03-10T12:00:00", 200},   // starts at the end
        {item, "2024-03-10T09:00:00", "2024-03-10T10:00:00", 200},   // ends at the start
        {other, "2024-03-10T10:00:00", "2024-03-10T11:00:00", 200},  // another item
        {item, "2024-03-10T12:00:00", "2024-03-10T12:00:00", 400},   // empty span
        {item, "2024-03-10T13:00:00", "2024-03-10T12:30:00", 400},   // end before start
    };
    for (const auto& attempt : cases) {
        const ApiAnswer answer = reserve(attempt.equipment, attempt.from, attempt.until);
        EXPECT_EQ(answer.status, attempt.status)
            << attempt.from << " - " << attempt.until << ": " << answer.text;
    }
    const nlohmann::json list = listed();
    ASSERT_EQ(list.size(), 2u);
    // The first booking and the two that touch it make three; the refused spans left nothing.
    EXPECT_EQ(list[0].at("reservas").size(), 3u);
    EXPECT_EQ(list[1].at("reservas").size(), 1u);
}

TEST_P(EquipmentRoutesTest, ReservationOfUnknownItemOrClientIsRefused) {
    // An id 1000 above the one just made is used as an id that no item has.
    EXPECT_EQ(reserve(item + 1000, "2024-01-01T10:00:00", "2024-01-01T11:00:00").status, 404);
    // Posted directly, since reserve would send the fixture's existing client.
    const ApiAnswer unknownClient = api->post(
        "/api/equipamiento/reservar",
        Forms::reservation(item, client + 1000, "2024-01-01T10:00:00", "2024-01-01T11:00:00"),
        manager.user);
    EXPECT_EQ(unknownClient.status, 404);
    EXPECT_EQ(listed().at(0).at("reservas"), nlohmann::json::array());
}

TEST_P(EquipmentRoutesTest, CreationInACenterThatDoesNotExistIsRefused) {
    EXPECT_EQ(api->post("/api/equipamiento/crear", Forms::equipment(manager.centre + 1000, "X"),
                        manager.user)
                  .status,
              404);
    EXPECT_EQ(
        api->get("/api/equipamiento/centro/" + std::to_string(manager.centre + 1000), manager.user)
            .status,
        404);
    // Only the item made in SetUp is there, so the refused creation did not land in the manager's
    // own centre either.
    EXPECT_EQ(listed().size(), 1u);
}

TEST_P(EquipmentRoutesTest, CancelledReservationLeavesTheList) {
    // Two bookings, so that the test can tell removing the right one from removing both.
    const ApiAnswer kept = reserve(item, "2099-02-01T10:00:00", "2099-02-01T11:00:00");
    const ApiAnswer cancelled = reserve(item, "2099-02-02T10:00:00", "2099-02-02T11:00:00");
    ASSERT_EQ(kept.status, 200) << kept.text;
    ASSERT_EQ(cancelled.status, 200) << cancelled.text;
    const std::string path =
        "/api/equipamiento/reservas/" + std::to_string(cancelled.json().at("idReserva").get<int>());

    const ApiAnswer answer = api->del(path, manager.user);
    EXPECT_EQ(answer.status, 200) << answer.text;
    EXPECT_EQ(answer.json(), nlohmann::json::object());
    const nlohmann::json reservas = listed().at(0).at("reservas");
    // This has to be an ASSERT: indexing a const JSON array past its end is undefined behaviour.
    ASSERT_EQ(reservas.size(), 1u);
    EXPECT_EQ(reservas[0].at("idReserva"), kept.json().at("idReserva"));

    // Cancelled already, or never made: nothing more changes.
    EXPECT_EQ(api->del(path, manager.user).status, 404);
    EXPECT_EQ(api->del("/api/equipamiento/reservas/987654", manager.user).status, 404);
    EXPECT_EQ(listed().at(0).at("reservas").size(), 1u);
    // The span is free again.
    EXPECT_EQ(reserve(item, "2099-02-02T10:00:00", "2099-02-02T11:00:00").status, 200);
}

TEST_P(EquipmentRoutesTest, UpdateReplacesNameAndDescriptionAndKeepsReservations) {
    ASSERT_EQ(reserve(item, "2099-03-01T10:00:00", "2099-03-01T11:00:00").status, 200);
    const ApiAnswer answer =
        api->put("/api/equipamiento/actualizar",
                 Forms::itemUpdate(item, manager.centre, "Remo doble", "Dos plazas"), manager.user);
    ASSERT_EQ(answer.status, 200) << answer.text;
    // The answer holds the item's four own fields and no list of reservations; that the
    // reservation survived is checked through the list below.
    EXPECT_EQ(answer.json(), (nlohmann::json{{"idEquipamiento", item},
                                             {"idCentroDeportivo", manager.centre},
                                             {"nombreEquipamiento", "Remo doble"},
                                             {"descripcionEquipamiento", "Dos plazas"}}));
    const nlohmann::json stored = listed().at(0);
    EXPECT_EQ(stored.at("nombreEquipamiento"), "Remo doble");
    EXPECT_EQ(stored.at("descripcionEquipamiento"), "Dos plazas");
    EXPECT_EQ(stored.at("reservas").size(), 1u);
}

TEST_P(EquipmentRoutesTest, UpdateRefusals) {
    // The other centre really exists, so the 403 below comes from moving the item and not from an
    // unknown centre.
    const Manager other = createManager("otro-equipo@correo.example");
    // Each body has one thing wrong, so each status can be traced to a single cause. Blanks and
    // tabs alone count as an empty name.
    const struct {
        nlohmann::json body;
        int status;
        const char* what;
    } cases[] = {
        {Forms::itemUpdate(item, manager.centre, "", "Nada"), 400, "empty name"},
        {Forms::itemUpdate(item, manager.centre, "  \t", "Nada"), 400, "blank name"},
        {Forms::itemUpdate(item + 1000, manager.centre, "Otro", "Nada"), 404, "unknown item"},
        {Forms::itemUpdate(item, other.centre, "Otro", "Nada"), 403, "moved to another centre"},
    };
    const nlohmann::json before = listed();
    for (const auto& attempt : cases) {
        const ApiAnswer answer =
            api->put("/api/equipamiento/actualizar", attempt.body, manager.user);
        EXPECT_EQ(answer.status, attempt.status) << attempt.what << ": " << answer.text;
        EXPECT_TRUE(answer.json().at("error").is_string()) << attempt.what;
    }
    // One comparison after all the attempts is enough, because a change made by any of them would
    // still show in the list.
    EXPECT_EQ(listed(), before);
}

TEST_P(EquipmentRoutesTest, RemovalWaitsForUpcomingReservationsAndTakesThePastOnes) {
    const std::int64_t other = createEquipment(manager, "Cinta");
    // Both items get a past reservation. The one on the other item is the control: removing the
    // first item must not touch it.
    ASSERT_EQ(reserve(item, "2019-01-01T10:00:00", "2019-01-01T11:00:00").status, 200);
    ASSERT_EQ(reserve(other, "2019-01-01T10:00:00", "2019-01-01T11:00:00").status, 200);
    // Dates in 2019 and 2099 keep the past and the upcoming reservation on their own side of the
    // current time.
    const ApiAnswer upcoming = reserve(item, "2099-01-01T10:00:00", "2099-01-01T11:00:00");
    ASSERT_EQ(upcoming.status, 200) << upcoming.text;
    const std::string path = "/api/equipamiento/" + std::to_string(item);

    const nlohmann::json before = listed();
    const ApiAnswer refused = api->del(path, manager.user);
    EXPECT_EQ(refused.status, 409) << refused.text;
    EXPECT_TRUE(refused.json().at("error").is_string());
    // A refused removal must be complete: neither the item nor its past reservation may be gone.
    EXPECT_EQ(listed(), before);

    // With the upcoming reservation cancelled, only the past one is left, and that one does not
    // hold the removal back.
    ASSERT_EQ(api->del("/api/equipamiento/reservas/" +
                           std::to_string(upcoming.json().at("idReserva").get<int>()),
                       manager.user)
                  .status,
              200);
    // Counted after the cancellation, so that the differences checked below come from the removal
    // alone: one reservation and one item.
    const auto rowsBefore = rowCounts(database->location());
    const ApiAnswer removed = api->del(path, manager.user);
    EXPECT_EQ(removed.status, 200) << removed.text;
    EXPECT_EQ(removed.json(), nlohmann::json::object());
    const nlohmann::json after = listed();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].at("idEquipamiento"), other);
    EXPECT_EQ(after[0].at("reservas").size(), 1u);
    // The item's past reservation went with it; the other item's stayed.
    auto rowsAfter = rowCounts(database->location());
    EXPECT_EQ(rowsAfter["reservations"], rowsBefore.at("reservations") - 1);
    EXPECT_EQ(rowsAfter["equipment"], rowsBefore.at("equipment") - 1);

    EXPECT_EQ(api->del(path, manager.user).status, 404);
    // The dates are free, so the 404 can only be about the item that is gone.
    EXPECT_EQ(reserve(item, "2099-05-01T10:00:00", "2099-05-01T11:00:00").status, 404);
}

TEST_P(EquipmentRoutesTest, AnItemWithoutANameIsRefusedAndNothingIsStored) {
    // Creation follows the same rule for names as the update: empty or blank is refused with 400,
    // and the count of one shows that no nameless item was stored.
    const ApiAnswer answer =
        api->post("/api/equipamiento/crear", Forms::equipment(manager.centre, ""), manager.user);
    EXPECT_EQ(answer.status, 400) << answer.text;
    EXPECT_TRUE(answer.json().at("error").is_string()) << answer.text;
    EXPECT_EQ(listed().size(), 1u);
    // Nor is a name of blanks only; a name with blanks around it is one.
    EXPECT_EQ(
        api->post("/api/equipamiento/crear", Forms::equipment(manager.centre, " \t"), manager.user)
            .status,
        400);
    EXPECT_EQ(listed().size(), 1u);
    // Only the status and the count are checked here, so the test does not settle whether the
    // blanks around the name are stored. It also shows that a centre may hold an item with nearly
    // the same name as another.
    EXPECT_EQ(api->post("/api/equipamiento/crear", Forms::equipment(manager.centre, " Remo "),
                        manager.user)
                  .status,
              200);
    EXPECT_EQ(listed().size(), 2u);
}

CENTRO_ENGINE_TESTS(EquipmentRoutesTest);

}  // namespace
