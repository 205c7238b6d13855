// SPDX-License-Identifier: Apache-2.0
// A client's direct-debit mandate, as the section "Domiciliación" of the client's details shows it
// once saved.

#include "tests/screens/screenshots/ScreenshotFixture.h"

#include <QScrollArea>

namespace {

TEST_F(ScreenshotFixture, ClientMandate) {
    signInAsDemoManager();
    driver().tapRow("menuTableView", {0, 0});
    driver().tapRow("tableView", {0, 0});
    driver().type("mandateIban", QStringLiteral("ES91 2100 0418 4502 0005 1332"));
    driver().tap("saveMandateButton");
    auto* scroll = driver().widget<QScrollArea>("clientFormScroll");
    ASSERT_TRUE(scroll);
    scroll->ensureWidgetVisible(driver().widget<QWidget>("cancelMandateButton"));
    save("client-mandate");
}

}  // namespace
