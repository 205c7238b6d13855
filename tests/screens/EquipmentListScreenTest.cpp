// SPDX-License-Identifier: Apache-2.0
// The equipment list: what each appearance fetches and shows, the way into an item's details, and
// the creation of a new item from "Crear".

#include "screens/controllers/EquipmentDetailsViewController.h"
#include "screens/controllers/EquipmentListViewController.h"
#include "tests/screens/EquipmentScreensFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;

// Runs the equipment list screen against canned backend answers, driving it through taps and typed
// text and then comparing the table rows, the bar button and the log of requests. The fixture
// supplies the centre lookup, so a test first sets the answer for the item list and then opens the
// scene, which fetches as it appears. From there a tap leads to the details screen, either for a
// chosen row or as an empty form. The bar button belongs to whichever screen is on top, so the
// same driver call means "Crear" on the list and "Guardar" on the form.
class EquipmentListScreenTest : public EquipmentScreensFixture {
protected:
    // Row i of the table as "name / description".
    std::vector<std::string> rows() {
        // A missing table gives the same empty result as a table without rows.
        std::vector<std::string> shown;
        auto* table = driver().widget<TableView>("tableView");
        if (!table) return shown;
        for (int row = 0; row < table->numberOfRowsInSection(0); ++row) {
            const TableViewCellContent cell = table->contentForRowAt({0, row});
            // The separator is added even when the description is empty, so "Cinta de correr" with
            // "" becomes "Cinta de correr / " with a trailing blank.
            shown.push_back((cell.text + " / " + cell.detailText).toStdString());
        }
        return shown;
    }
};

TEST_F(EquipmentListScreenTest, ShowsTheCentersItemsInTheBackendsOrder) {
    answerList(Json::array({equipmentJson(9, Json::array(), "Remo", "Sala 1"),
                            equipmentJson(2, Json::array(), "Bicicleta estática", "Sala 2"),
                            equipmentJson(5, Json::array(), "Cinta de correr", "")}));
    ASSERT_TRUE(openList());

    EXPECT_THAT(requestLines(),
                ElementsAre("GET /api/centros/usuario/7", "GET /api/equipamiento/centro/3"));
    expectSent("GET", kCenterPath, kUser);
    expectSent("GET", kListPath, kUser);
    auto* table = driver().widget<TableView>("tableView");
    ASSERT_TRUE(table);
    EXPECT_EQ(table->numberOfSections(), 1);
    EXPECT_EQ(table->headerTitle(0), "");
    EXPECT_THAT(rows(),
                ElementsAre("Remo / Sala 1", "Bicicleta estática / Sala 2", "Cinta de correr / "));
    EXPECT_EQ(driver().rightBarButtonTitle(), "Crear");
    EXPECT_EQ(driver().navigationTitle(), "Equipamiento");
}

TEST_F(EquipmentListScreenTest, WithoutACenterNothingIsAskedForAndNoItemIsSent) {
    backend.on("GET", kCenterPath).reply(404);
    answerList(Json::array({equipmentJson(1, Json::array(), "Remo", "")}));
    openScene(QStringLiteral("EquipmentListViewController"));
    ASSERT_TRUE(driver().alert());
    driver().closeAlert();
    EXPECT_TRUE(rows().empty());

    driver().tapRightBarButton();
    driver().type("equipmentNameField", "Pesas");
    driver().tapRightBarButton();
    ASSERT_TRUE(driver().alert());
    EXPECT_EQ(driver().alert()->message,
              "No se han podido cargar los datos del servidor. Inténtelo de nuevo.");
    EXPECT_THAT(requestLines(),
                ElementsAre("GET /api/centros/usuario/7", "GET /api/centros/usuario/7"));
}

TEST_F(EquipmentListScreenTest, SelectingTheThirdRowOpensThatItemInViewMode) {
    answerList(Json::array({equipmentJson(1, Json::array(), "Remo", "Sala 1"),
                            equipmentJson(2, Json::array(), "Bicicleta", "Sala 2"),
                            equipmentJson(3, Json::array(), "Cinta de correr", "Sala 3"),
                            equipmentJson(4, Json::array(), "Pesas", "Sala 4")}));
    // Rows count from zero, so 2 is the third item, with id 3 and "Sala 3". Its neighbours have
    // different texts, which would expose an index that is off by one.
    EquipmentDetailsViewController* details = openDetailsOf(2);
    ASSERT_TRUE(details);

    ASSERT_TRUE(list());
    EXPECT_EQ(details->receivedEquipment, list()->equipments.at(2));  // the list's own instance
    EXPECT_EQ(driver().text("equipmentNameField"), "Cinta de correr");
    EXPECT_EQ(driver().text("equipmentDescriptionField"), "Sala 3");
    // View mode has to be read-only yet enabled: a disabled line edit would also stop the user
    // from selecting and copying the text.
    EXPECT_TRUE(driver().widget<QLineEdit>("equipmentNameField")->isReadOnly());
    EXPECT_TRUE(driver().widget<QLineEdit>("equipmentNameField")->isEnabled());
    EXPECT_TRUE(driver().widget<QLineEdit>("equipmentDescriptionField")->isReadOnly());
    EXPECT_TRUE(driver().widget<QLineEdit>("equipmentDescriptionField")->isEnabled());
    EXPECT_EQ(driver().rightBarButtonTitle(), "Reservar");
}

TEST_F(EquipmentListScreenTest, CrearOpensAnEmptyFormWhoseItemTheListShowsAfterSaving) {
    answerList(Json::array({equipmentJson(1, Json::array(), "Remo", "Sala 1")}));
    backend.on("POST", "/api/equipamiento/crear").reply(200);
    ASSERT_TRUE(openList());

    driver().tapRightBarButton();
    auto* details = driver().topScreenAs<EquipmentDetailsViewController>();
    ASSERT_TRUE(details);
    EXPECT_FALSE(details->receivedEquipment);
    EXPECT_EQ(driver().rightBarButtonTitle(), "Guardar");
    EXPECT_TRUE(driver().widget<QLineEdit>("equipmentNameField")->isEnabled());
    EXPECT_FALSE(driver().widget<QLineEdit>("equipmentNameField")->isReadOnly());
    EXPECT_TRUE(driver().widget<QLineEdit>("equipmentDescriptionField")->isEnabled());
    EXPECT_FALSE(driver().widget<QLineEdit>("equipmentDescriptionField")->isReadOnly());
    EXPECT_EQ(driver().text("equipmentNameField"), "");
    // The two requests are the centre and list fetches made when the list opened.
    EXPECT_EQ(requestLines().size(), 2u) << "create mode fetches nothing";

    driver().type("equipmentNameField", "Banco de pesas");
    driver().type("equipmentDescriptionField", "Sala 4, junto al espejo");
    // The new answer must be in place before the tap on "Guardar", because the list reloads as
    // part of what that tap sets off. The POST reply has no body, so the new row with id 8 can
    // come only from this reload.
    answerList(Json::array(
        {equipmentJson(1, Json::array(), "Remo", "Sala 1"),
         equipmentJson(8, Json::array(), "Banco de pesas", "Sala 4, junto al espejo")}));
    driver().tapRightBarButton();

    // Skips the two requests of the first opening. Saving looks the centre up again before its
    // POST, and the list then repeats both of its fetches on reappearing.
    EXPECT_THAT(requestLines(2),
                ElementsAre("GET /api/centros/usuario/7", "POST /api/equipamiento/crear",
                            "GET /api/centros/usuario/7", "GET /api/equipamiento/centro/3"));
    expectSent("POST", "/api/equipamiento/crear", kUser,
               Forms::equipment(kCenter, "Banco de pesas", "Sala 4, junto al espejo"));
    ASSERT_TRUE(driver().topScreenAs<EquipmentListViewController>());
    // A depth of 1 shows that the form has left the stack and that no second list was pushed on
    // top of the first.
    EXPECT_EQ(driver().navigationDepth(), 1);
    EXPECT_THAT(rows(), ElementsAre("Remo / Sala 1", "Banco de pesas / Sala 4, junto al espejo"));
}

}  // namespace
