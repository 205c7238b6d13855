// SPDX-License-Identifier: Apache-2.0
// The clients list and its search, a client's details, the form for a new client, the payments list
// (both segments, with the month's summary and the months owed), the month popup and the payment
// details screen.

#include "tests/screens/screenshots/ScreenshotFixture.h"

#include <chrono>

namespace {

class ClientsPaymentsScreenshots : public ScreenshotFixture {
protected:
    void openMenuEntry(int row) {
        signInAsDemoManager();
        driver().tapRow("menuTableView", {0, row});
    }
};

TEST_F(ClientsPaymentsScreenshots, ClientsList) {
    openMenuEntry(0);
    save("clients-list");
}

TEST_F(ClientsPaymentsScreenshots, ClientsSearch) {
    openMenuEntry(0);
    driver().type("searchField", QStringLiteral("alva"));  // finds Álvarez and Álvaro
    save("clients-search");
}

TEST_F(ClientsPaymentsScreenshots, ClientDetails) {
    openMenuEntry(0);
    driver().tapRow("tableView", {0, 0});
    save("client-details");
}

TEST_F(ClientsPaymentsScreenshots, NewClient) {
    openMenuEntry(0);
    driver().tapRightBarButton();
    const struct {
        const char* field;
        const char* text;
    } entries[] = {{"nombre", "Inés"},
                   {"apellidos", "Robles Marín"},
                   {"numeroTelefono", "611 222 333"},
                   {"email", "ines@example.com"},
                   {"importeCuota", "35.5"}};
    for (const auto& entry : entries) driver().type(entry.field, QString::fromUtf8(entry.text));
    driver().setDate("fechaNacimiento", std::chrono::sys_days(std::chrono::year(1992) / 3 / 8) +
                                            std::chrono::hours(12));
    save("client-create");
}

TEST_F(ClientsPaymentsScreenshots, PaymentsMonthPopupAndDetails) {
    openMenuEntry(2);
    save("payments-paid");
    driver().tapSegment("segmentController", 1);
    save("payments-pending");
    driver().tapRow("tableView", {0, 0});
    save("payment-details");
    driver().tapLeftBarButton();
    driver().tapRightBarButton();
    save("payments-month-popup");
}

TEST_F(ClientsPaymentsScreenshots, PaidPaymentAndItsVoid) {
    openMenuEntry(2);
    driver().tapRow("tableView", {0, 0});
    save("payment-view");
    driver().tapRightBarButton();
    save("payment-void-confirmation");
}

}  // namespace
