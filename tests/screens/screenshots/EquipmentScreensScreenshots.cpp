// The equipment list, an item's details with its reservations, the form for a new item and the
// reservation screen.

#include "tests/screens/screenshots/ScreenshotFixture.h"

#include <chrono>

namespace {

class EquipmentScreenshots : public ScreenshotFixture {
protected:
    void openEquipmentList() {
        signInAsDemoManager();
        driver().tapRow("menuTableView", {0, 1});
    }
};

TEST_F(EquipmentScreenshots, List) {
    openEquipmentList();
    save("equipment-list");
}

TEST_F(EquipmentScreenshots, DetailsAndReservation) {
    openEquipmentList();
    driver().tapRow("tableView", {0, 0});
    save("equipment-details");

    driver().tapRightBarButton();
    driver().selectPickerRow("abonadoPickerLabel", 2);
    const auto tomorrow = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()) +
                          std::chrono::days(1);
    driver().setDate("fromDatePicker",
                     tomorrow + std::chrono::hours(17) + std::chrono::minutes(30));
    driver().setDate("toDatePicker", tomorrow + std::chrono::hours(18));
    save("equipment-reservation");
}

TEST_F(EquipmentScreenshots, NewItem) {
    openEquipmentList();
    driver().tapRightBarButton();
    driver().type("equipmentNameField", QStringLiteral("Banco de pesas"));
    driver().type("equipmentDescriptionField",
                  QStringLiteral("Banco regulable, zona de musculación"));
    save("equipment-create");
}

}  // namespace
