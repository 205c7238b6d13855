// SPDX-License-Identifier: Apache-2.0
// Desktop habits: Return runs the form's main action, Escape closes an alert, cancels a modal
// screen and goes back from a pushed one; an alert takes both keys. The focus follows: a pushed
// form has it in its first field, coming back puts it on the row that was opened, and Escape in a
// search field clears the search before it goes back.

#include "screens/controllers/ClientDetailsController.h"
#include "screens/controllers/ClientsListControllers.h"
#include "screens/controllers/EquipmentListViewController.h"
#include "screens/controllers/LoginViewController.h"
#include "screens/controllers/MainMenuViewController.h"
#include "tests/screens/PaymentsScreenFixture.h"

#include <gtest/gtest.h>
#include <QAccessible>
#include <QApplication>

namespace {

using client_lists_test::json;

// Sends Return, Enter and Escape to the login form, a client form, the pushed list screens and the
// month popup, then checks which screen is on top and how many requests went out. The constructor
// registers empty answers for the screens the tests pass through, since their contents play no
// part here. While an alert is up, a key press closes it and goes no further, so a test needs one
// press for the alert and another for the screen beneath.
class KeyboardScreenTest : public PaymentsScreenFixture {
protected:
    KeyboardScreenTest() {
        backend.on("GET", "/api/abonados/centro/3").reply(200, "[]");
        backend.on("GET", "/api/equipamiento/centro/3").reply(200, "[]");
        // December and November 2018 are the two months between which the popup test moves.
        servePaid(12, 2018, json::array());
        servePaid(11, 2018, json::array());
        serveEmptySummary(11, 2018);
    }
};

TEST_F(KeyboardScreenTest, ReturnInTheLoginFormSignsInAndBothKeysCloseTheAlert) {
    backend.on("POST", "/api/credenciales/login").reply(401);
    openInitialScene();
    driver().type("usernameField", "ana@centro.es");
    driver().type("passwordField", "secreto12");
    driver().pressKey(Qt::Key_Return);
    ASSERT_EQ(backend.requests().size(), 1u);
    EXPECT_EQ(backend.requests()[0].path, "/api/credenciales/login");
    ASSERT_TRUE(driver().alert());
    EXPECT_EQ(driver().alert()->message, "No se ha podido autenticar en el sistema");

    driver().pressKey(Qt::Key_Return);  // closes the alert, signs nobody in again
    EXPECT_EQ(driver().alertCount(), 0);
    EXPECT_EQ(backend.requests().size(), 1u);

    // The fields still hold the typed name and password, so this press sends a second login, which
    // is refused like the first and brings the count to 2.
    driver().pressKey(Qt::Key_Enter);  // the keypad's key signs in as well
    ASSERT_TRUE(driver().alert());
    driver().pressKey(Qt::Key_Escape);
    EXPECT_EQ(driver().alertCount(), 0);
    EXPECT_EQ(backend.requests().size(), 2u);

    driver().pressKey(Qt::Key_Escape);  // the first screen has nowhere to go back to
    EXPECT_TRUE(driver().topScreenAs<LoginViewController>());
}

TEST_F(KeyboardScreenTest, ReturnSavesAFormAndEscapeCancelsIt) {
    openScene(QStringLiteral("ClientsListControllers"));
    driver().tapRightBarButton();
    ASSERT_TRUE(driver().topScreenAs<ClientDetailsController>());
    // Counted once the form is open, which leaves out the requests made on the way to it.
    const std::size_t before = backend.requests().size();
    driver().pressKey(Qt::Key_Return);  // "Guardar": the empty form is refused
    ASSERT_TRUE(driver().alert());
    EXPECT_EQ(driver().alert()->message, "El campo Nombre del abonado es requerido");
    // The first Escape is used up by the alert and the form stays; the second one cancels the
    // form.
    driver().pressKey(Qt::Key_Escape);
    EXPECT_EQ(driver().alertCount(), 0);
    EXPECT_TRUE(driver().topScreenAs<ClientDetailsController>());
    driver().pressKey(Qt::Key_Escape);  // "Cancelar"
    EXPECT_TRUE(driver().topScreenAs<ClientsListControllers>());
    // An exact count also shows that the refused save sent nothing.
    EXPECT_EQ(backend.requests().size(), before + 2);  // only the list's reload was sent
}

TEST_F(KeyboardScreenTest, EscapeGoesBackFromEveryListAndStopsAtTheMenu) {
    const struct {
        int menuRow;
        const char* list;
    } cases[] = {{0, "ClientsListControllers"},
                 {1, "EquipmentListViewController"},
                 {2, "PaymentsViewController"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        openScene(QStringLiteral("LoginViewController"));
        driver().navigation()->pushViewController(
            storyboard()->instantiateViewController(QStringLiteral("MainMenuViewController")),
            false);
        driver().tapRow("menuTableView", {0, c.menuRow});
        ASSERT_STREQ(driver().topScreen()->metaObject()->className(), c.list);
        driver().pressKey(Qt::Key_Escape);
        EXPECT_TRUE(driver().topScreenAs<MainMenuViewController>());
        driver().pressKey(Qt::Key_Escape);  // nothing: the menu is where Escape stops
        EXPECT_TRUE(driver().topScreenAs<MainMenuViewController>());
        EXPECT_FALSE(driver().alert());
    }
}

TEST_F(KeyboardScreenTest, ReturnAcceptsTheMonthPopupAndEscapeCancelsIt) {
    openPayments();
    chooseMonth(12, 2018);
    driver().tapRightBarButton();
    ASSERT_TRUE(driver().topScreenAs<DateSelectionPopupController>());
    // Steps the popup from 12 down to 11; Escape then has a change to discard, and the title stays
    // at 12/2018.
    driver().tapStepper("monthStepper", false);
    driver().pressKey(Qt::Key_Escape);
    ASSERT_TRUE(driver().topScreenAs<PaymentsViewController>());
    EXPECT_EQ(driver().navigationTitle(), "Abonos 12/2018");

    driver().tapRightBarButton();
    // The popup must start again from the month on screen. One step from 12 gives 11, whereas a
    // popup that had kept the cancelled step would end at 10.
    driver().tapStepper("monthStepper", false);
    driver().pressKey(Qt::Key_Return);  // "Aceptar"
    ASSERT_TRUE(driver().topScreenAs<PaymentsViewController>());
    EXPECT_EQ(driver().navigationTitle(), "Abonos 11/2018");
}

TEST_F(KeyboardScreenTest, TheFocusGoesIntoAPushedFormAndBackToTheRowThatOpenedIt) {
    backend.on("GET", "/api/abonados/centro/3")
        .reply(200, json::array({client_lists_test::clientJson(12, "García López", "Lucía"),
                                 client_lists_test::clientJson(20, "Ruiz", "Eva")})
                        .dump());
    backend.on("GET", "/api/abonados/20")
        .reply(200, client_lists_test::clientJson(20, "Ruiz", "Eva").dump());
    openScene(QStringLiteral("ClientsListControllers"));
    window.activateWindow();
    QApplication::processEvents();
    auto* table = driver().widget<TableView>("tableView");
    ASSERT_TRUE(table);
    table->setFocus(Qt::TabFocusReason);
    driver().pressKey(Qt::Key_Down);
    driver().pressKey(Qt::Key_Down);  // over the header "R", to "Ruiz, Eva"
    driver().pressKey(Qt::Key_Return);
    ASSERT_TRUE(driver().topScreenAs<ClientDetailsController>());
    EXPECT_EQ(QApplication::focusWidget(), driver().widget<QLineEdit>("nombre"));

    driver().pressKey(Qt::Key_Escape);  // unchanged: back at once, the list loaded again
    ASSERT_TRUE(driver().topScreenAs<ClientsListControllers>());
    EXPECT_TRUE(table->hasFocus());
    QAccessibleInterface* row = QAccessible::queryAccessibleInterface(table)->focusChild();
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text(QAccessible::Name).toStdString(), "Ruiz, Eva");
    EXPECT_TRUE(row->state().selected);

    // In the search field, the first Escape clears the search, the second one goes back.
    driver().tapRightBarButton();
    ASSERT_TRUE(driver().topScreenAs<ClientDetailsController>());
    driver().pressKey(Qt::Key_Escape);
    auto* search = driver().widget<QLineEdit>("searchField");
    ASSERT_TRUE(search);
    driver().type("searchField", "Ruiz");
    search->setFocus(Qt::TabFocusReason);
    const int depth = driver().navigationDepth();
    driver().pressKey(Qt::Key_Escape);
    EXPECT_EQ(search->text(), "");
    EXPECT_EQ(driver().navigationDepth(), depth);
}

}  // namespace
