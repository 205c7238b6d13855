// The equipment details screen: the reservations text of view mode with its client lookups, and
// the creation form's failures.

#include "screens/EquipmentDetailsViewController.h"
#include "tests/screens/EquipmentScreensFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;

class EquipmentDetailsScreenTest : public EquipmentScreensFixture {};

TEST_F(EquipmentDetailsScreenTest, ListsEveryReservationWithOneClientLookupEach) {
    answerList(Json::array({equipmentJson(
        5,
        Json::array({reservationJson(1, "2019-05-04T17:30:00", "2019-05-04T18:00:00", 5, 21),
                     reservationJson(2, "2019-05-04T22:00:00", "2019-05-05T08:00:00", 5, 22),
                     reservationJson(3, "2019-06-01T09:05:00", "2019-06-01T10:00:00", 5, 21)}),
        "Remo", "Sala 1")}));
    answerClient(21, "García López", "Ana");
    answerClient(22, "Ruiz", "Luis");

    ASSERT_TRUE(openDetailsOf(0));

    EXPECT_EQ(driver().text("lastReservationsField"),
              "17:30 - 18:00: García López, Ana\n"
              "22:00 - 08:00: Ruiz, Luis\n"
              "09:05 - 10:00: García López, Ana\n");
    EXPECT_THAT(requestLines(2), ElementsAre("GET /api/abonados/21", "GET /api/abonados/22",
                                             "GET /api/abonados/21"));
    for (const RecordedRequest& request : backend.requests())
        EXPECT_EQ(request.header("idUsuario"), "7");
}

TEST_F(EquipmentDetailsScreenTest, AnItemWithoutReservationsShowsAnEmptyText) {
    answerList(Json::array({equipmentJson(5, Json::array(), "Remo", "Sala 1")}));
    ASSERT_TRUE(openDetailsOf(0));
    EXPECT_EQ(driver().text("lastReservationsField"), "");
    EXPECT_EQ(requestLines().size(), 2u);
}

TEST_F(EquipmentDetailsScreenTest, AClientThatCannotBeReadKeepsItsTimeSpanWithAPlaceholder) {
    answerList(Json::array({equipmentJson(
        5,
        Json::array({reservationJson(1, "2019-05-04T17:30:00", "2019-05-04T18:00:00", 5, 40),
                     reservationJson(2, "2019-05-04T19:00:00", "2019-05-04T19:30:00", 5, 21)}),
        "Remo", "Sala 1")}));
    answerClient(21, "García López", "Ana");  // client 40 is answered 404

    ASSERT_TRUE(openDetailsOf(0));

    EXPECT_EQ(driver().text("lastReservationsField"),
              "17:30 - 18:00: abonado no disponible\n"
              "19:00 - 19:30: García López, Ana\n");
}

TEST_F(EquipmentDetailsScreenTest, ARefusedCreationShowsTheAlertAndKeepsTheForm) {
    answerList(Json::array());
    ASSERT_TRUE(openList());
    for (const int status : {201, 400, 500}) {
        SCOPED_TRACE(status);
        backend.on("POST", "/api/equipamiento/crear").reply(status);
        driver().tapRightBarButton();
        ASSERT_TRUE(driver().topScreenAs<EquipmentDetailsViewController>());
        driver().type("equipmentDescriptionField", "Sin nombre");
        driver().tapRightBarButton();

        ASSERT_TRUE(
            isErrorAlert(driver().alert(), "No se ha podido registrar el equipamiento", "Cerrar"));
        driver().closeAlert();
        ASSERT_TRUE(driver().topScreenAs<EquipmentDetailsViewController>());
        EXPECT_EQ(driver().text("equipmentDescriptionField"), "Sin nombre");
        // Nothing checks the empty name: it is sent as it is.
        EXPECT_EQ(Json::parse(backend.requests().back().body).at("nombreEquipamiento"), "");
        driver().tapBackButton();
    }
}

}  // namespace
