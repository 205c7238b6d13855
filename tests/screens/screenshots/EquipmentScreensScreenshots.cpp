// SPDX-License-Identifier: Apache-2.0
// The equipment list, an item's details with its reservations, the form for a new item, the
// reservation screen, and the corrections: editing an item, cancelling a reservation, removing
// an item.

#include "tests/screens/screenshots/ScreenshotFixture.h"

#include <chrono>

namespace {

// Drives the equipment screens from the main menu, each scenario starting with its own sign-in and
// saving pictures on the way. The forms are filled but never submitted, and each confirmation is
// answered with the button that backs out, so the item stays available for the next step.
// openEquipmentList() has to come first, since the taps that follow refer to widgets of the list
// it opens.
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
    // The floor drops the time of day, leaving midnight in UTC; adding 17 h 30 min then gives
    // 17:30 tomorrow at whatever hour the scenario runs.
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

TEST_F(EquipmentScreenshots, Corrections) {
    openEquipmentList();
    driver().tapRow("tableView", {0, 0});
    driver().tapRow("reservationsTable", {0, 0});
    // Fatal, because the picture and the tap on "Volver" both need the alert.
    ASSERT_TRUE(driver().alert()) << "the demo item has no upcoming reservation";
    save("equipment-reservation-cancel");
    driver().tapAlertButton(QStringLiteral("Volver"));

    driver().tap("deleteButton");
    save("equipment-delete-confirmation");
    driver().tapAlertButton(QStringLiteral("Cancelar"));

    driver().tap("editButton");
    driver().type("equipmentNameField", QStringLiteral("Cinta de correr 2"));
    save("equipment-edit");
}

}  // namespace
