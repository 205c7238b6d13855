// The equipment details screen: the reservations text of view mode with its client lookups, and
// the creation form's checks and failures.

#include "screens/EquipmentDetailsViewController.h"
#include "tests/screens/EquipmentScreensFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;

class EquipmentDetailsScreenTest : public EquipmentScreensFixture {};

TEST_F(EquipmentDetailsScreenTest, ListsEveryReservationByDayUpcomingFirstWithOneClientLookupEach) {
    answerList(Json::array({equipmentJson(
        5,
        Json::array({reservationJson(1, "2019-06-01T09:05:00", "2019-06-01T10:00:00", 5, 21),
                     reservationJson(2, "2099-12-21T22:00:00", "2099-12-22T01:00:00", 5, 22),
                     reservationJson(3, "2019-05-04T17:30:00", "2019-05-04T18:00:00", 5, 21),
                     reservationJson(4, "2099-12-21T09:00:00", "2099-12-21T10:00:00", 5, 23)}),
        "Remo", "Sala 1")}));
    answerClient(21, "García López", "Ana");
    answerClient(22, "Ruiz", "Luis");
    answerClient(23, "García López", "Lucía");

    ASSERT_TRUE(openDetailsOf(0));

    EXPECT_EQ(driver().text("lastReservationsField"),
              "lun 21/12 09:00 - 10:00: García López, Lucía\n"
              "lun 21/12 22:00 - mar 22/12 01:00: Ruiz, Luis\n"
              "Anteriores\n"
              "sáb 04/05 17:30 - 18:00: García López, Ana\n"
              "sáb 01/06 09:05 - 10:00: García López, Ana\n");
    EXPECT_THAT(requestLines(2), ElementsAre("GET /api/abonados/23", "GET /api/abonados/22",
                                             "GET /api/abonados/21", "GET /api/abonados/21"));
    for (const RecordedRequest& request : backend.requests())
        EXPECT_EQ(request.header("idUsuario"), "7");
}

TEST_F(EquipmentDetailsScreenTest, AnItemWithoutReservationsShowsAnEmptyText) {
    answerList(Json::array({equipmentJson(5, Json::array(), "Remo", "Sala 1")}));
    ASSERT_TRUE(openDetailsOf(0));
    EXPECT_EQ(driver().text("lastReservationsField"), "");
    EXPECT_EQ(requestLines().size(), 2u);
}

TEST_F(EquipmentDetailsScreenTest, AClientThatCannotBeReadKeepsItsLineWithAPlaceholderAndTheAlert) {
    answerList(Json::array({equipmentJson(
        5,
        Json::array({reservationJson(1, "2019-05-04T17:30:00", "2019-05-04T18:00:00", 5, 40),
                     reservationJson(2, "2019-05-04T19:00:00", "2019-05-04T19:30:00", 5, 21)}),
        "Remo", "Sala 1")}));
    answerClient(21, "García López", "Ana");  // client 40 is answered 404

    ASSERT_TRUE(openList());
    driver().tapRow("tableView", {0, 0});
    ASSERT_TRUE(driver().alert());
    EXPECT_EQ(driver().alert()->message,
              "No se han podido cargar los datos del servidor. Inténtelo de nuevo.");
    driver().closeAlert();

    EXPECT_EQ(driver().text("lastReservationsField"),
              "Anteriores\n"
              "sáb 04/05 17:30 - 18:00: abonado no disponible\n"
              "sáb 04/05 19:00 - 19:30: García López, Ana\n");
}

TEST_F(EquipmentDetailsScreenTest, ARefusedCreationShowsTheAlertAndKeepsTheForm) {
    answerList(Json::array());
    ASSERT_TRUE(openList());
    for (const int status : {201, 400, 500}) {
        SCOPED_TRACE(status);
        backend.on("POST", "/api/equipamiento/crear").reply(status);
        driver().tapRightBarButton();
        ASSERT_TRUE(driver().topScreenAs<EquipmentDetailsViewController>());
        driver().type("equipmentNameField", "Remo");
        driver().type("equipmentDescriptionField", "Sala 1");
        driver().tapRightBarButton();

        ASSERT_TRUE(
            isErrorAlert(driver().alert(), "No se ha podido registrar el equipamiento", "Cerrar"));
        driver().closeAlert();
        ASSERT_TRUE(driver().topScreenAs<EquipmentDetailsViewController>());
        EXPECT_EQ(driver().text("equipmentNameField"), "Remo");
        EXPECT_EQ(driver().text("equipmentDescriptionField"), "Sala 1");
        EXPECT_EQ(Json::parse(backend.requests().back().body).at("nombreEquipamiento"), "Remo");
        driver().tapBackButton();
    }
}

TEST_F(EquipmentDetailsScreenTest, AnItemWithoutANameIsRefusedBeforeAnythingIsSent) {
    answerList(Json::array());
    ASSERT_TRUE(openList());
    driver().tapRightBarButton();
    driver().type("equipmentDescriptionField", "Sin nombre");
    const std::size_t before = backend.requests().size();
    for (const char* name : {"", " \t"}) {  // blanks only are no name, as the backend sees it
        SCOPED_TRACE(name);
        driver().type("equipmentNameField", name);
        driver().tapRightBarButton();
        ASSERT_TRUE(driver().alert());
        EXPECT_EQ(driver().alert()->title, "Error");
        EXPECT_EQ(driver().alert()->message, "El nombre del equipamiento es obligatorio");
        EXPECT_EQ(driver().alert()->button, "Cerrar");
        EXPECT_EQ(backend.requests().size(), before);
        driver().closeAlert();
    }

    backend.on("POST", "/api/equipamiento/crear").reply(200);
    driver().type("equipmentNameField", " Remo ");  // sent as typed
    driver().tapRightBarButton();
    expectSent("POST", "/api/equipamiento/crear", kUser,
               Forms::equipment(3, " Remo ", "Sin nombre"));
    EXPECT_TRUE(driver().topScreenAs<EquipmentListViewController>());
}

}  // namespace
