// SPDX-License-Identifier: Apache-2.0
// Alerts and screens presented over another are dialogs for the keyboard and for a screen reader:
// the focus moves into them, Tab stays inside, Return and Escape press their buttons, and the
// focus comes back where it was. The navigation bar's buttons are Tab stops, named plainly.

#include "screens/toolkit/AlertController.h"
#include "screens/toolkit/NavigationController.h"
#include "screens/toolkit/Storyboard.h"
#include "tests/screens/ScreenDriver.h"
#include "tests/screens/toolkit/DemoControllers.h"
#include "tests/screens/toolkit/DemoStoryboardTest.h"

#include <gtest/gtest.h>
#include <QAccessible>
#include <QApplication>
#include <QSignalSpy>

#include <vector>

namespace {

// Sends key presses to alerts, presented screens and pushed screens, and checks where the focus
// lands, which button is pressed and what the accessibility interfaces report. SetUp activates the
// window and puts the focus in the first screen's name field, the place it is expected to return
// to once a dialog closes. On top of that, presentAlert raises an alert from the first screen,
// button finds one of its buttons by title, and tabRound lists the stops of one trip with Tab.
// tabRound starts from the current focus, so a test has to place the focus before calling it.
class DialogFocusTest : public DemoStoryboardTest {
protected:
    void SetUp() override {
        DemoStoryboardTest::SetUp();
        window.activateWindow();
        // A widget reports hasFocus() only in the active window, so the activation has to be
        // processed before the focus is set and checked.
        QApplication::processEvents();
        first->nameField->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(first->nameField->hasFocus());
    }

    AlertController* presentAlert(const std::vector<AlertAction>& actions) {
        auto* alert = new AlertController(QStringLiteral("Anular pago"),
                                          QStringLiteral("El pago dejará de contar."));
        for (const AlertAction& action : actions) alert->addAction(action);
        first->present(alert, true);
        return alert;
    }

    static QPushButton* button(AlertController* alert, const QString& title) {
        // The alert's buttons share one object name, so only the text tells them apart. A title
        // that is not found records a failure and gives null.
        for (QPushButton* b : alert->findChildren<QPushButton*>(QStringLiteral("alertButton"))) {
            if (b->text() == title) return b;
        }
        ADD_FAILURE() << "no button " << title.toStdString();
        return nullptr;
    }

    // The widgets Tab stops at, from the focus on, until it comes back to where it started (at
    // most `limit` presses).
    std::vector<QWidget*> tabRound(int limit = 40) {
        std::vector<QWidget*> stops;
        QWidget* start = QApplication::focusWidget();
        for (int i = 0; i < limit; ++i) {
            driver->pressKey(Qt::Key_Tab);
            QWidget* now = QApplication::focusWidget();
            // The starting widget is not part of the result: a lone stop gives an empty list, and
            // a round of two gives one entry.
            if (now == start) return stops;
            stops.push_back(now);
        }
        // Without the limit, a focus that left for a cycle without the starting widget would keep
        // the loop running for ever.
        ADD_FAILURE() << "Tab did not come back within " << limit << " presses";
        return stops;
    }
};

TEST_F(DialogFocusTest, AnAlertIsANamedAlertThatTakesTheFocusAndGivesItBack) {
    AlertController* alert = presentAlert({AlertAction{QStringLiteral("Cerrar")}});
    QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(alert);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->role(), QAccessible::AlertMessage);
    // Name and description are the title and the message that presentAlert passed in.
    EXPECT_EQ(shown->text(QAccessible::Name), "Anular pago");
    EXPECT_EQ(shown->text(QAccessible::Description), "El pago dejará de contar.");

    QPushButton* close = button(alert, QStringLiteral("Cerrar"));
    ASSERT_TRUE(close);
    EXPECT_TRUE(close->hasFocus());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(close)->text(QAccessible::Name), "Cerrar");
    // Alone in the alert, the button keeps the focus through Tab and Shift+Tab.
    EXPECT_TRUE(tabRound().empty());
    driver->pressKey(Qt::Key_Backtab);
    EXPECT_TRUE(close->hasFocus());

    driver->pressKey(Qt::Key_Escape);
    EXPECT_FALSE(driver->alert());
    // The focus is back in the field where SetUp had put it before the alert took it.
    EXPECT_TRUE(first->nameField->hasFocus());
}

TEST_F(DialogFocusTest, ReturnPressesTheDefaultButtonAndEscapeTheCancellingOne) {
    using Style = AlertAction::Style;
    struct Case {
        const char* what;
        std::vector<AlertAction> actions;
        Qt::Key key;
        QString pressed;  // empty: the key presses nothing and the alert stays
        QString focusedFirst;
    };
    // An action given by its title alone keeps the default style. The rows show that Escape
    // presses a lone plain button, but with two plain buttons and no cancelling one it presses
    // nothing, and that the focus then starts on the last, "Dos".
    const std::vector<Case> cases = {
        {"one button, Return", {{"Cerrar"}}, Qt::Key_Return, "Cerrar", "Cerrar"},
        {"one button, Enter", {{"Cerrar"}}, Qt::Key_Enter, "Cerrar", "Cerrar"},
        {"one button, Escape", {{"Cerrar"}}, Qt::Key_Escape, "Cerrar", "Cerrar"},
        // A destructive question starts on its safe button, which Return presses.
        {"confirmation, Return",
         {{"Cancelar", Style::cancel}, {"Anular pago", Style::destructive}},
         Qt::Key_Return,
         "Cancelar",
         "Cancelar"},
        {"confirmation, Escape",
         {{"Cancelar", Style::cancel}, {"Anular pago", Style::destructive}},
         Qt::Key_Escape,
         "Cancelar",
         "Cancelar"},
        {"question without harm, Return",
         {{"Cancelar", Style::cancel}, {"Aceptar"}},
         Qt::Key_Return,
         "Aceptar",
         "Aceptar"},
        {"two plain buttons, Escape", {{"Uno"}, {"Dos"}}, Qt::Key_Escape, "", "Dos"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AlertController* alert = presentAlert(c.actions);
        // A QSignalSpy is a QObject and can be neither copied nor moved, so the vector holds
        // pointers. The spies have to be in place before the key is pressed, or the click would be
        // missed.
        std::vector<std::unique_ptr<QSignalSpy>> clicks;
        for (const AlertAction& action : c.actions) {
            clicks.push_back(
                std::make_unique<QSignalSpy>(button(alert, action.title), &QPushButton::clicked));
        }
        EXPECT_TRUE(button(alert, c.focusedFirst)->hasFocus());
        driver->pressKey(c.key);
        // Every button is counted, not just the expected one, so a key that pressed two of them
        // would fail. With an empty expected title no action matches, and all counts have to be 0.
        for (std::size_t i = 0; i < c.actions.size(); ++i)
            EXPECT_EQ(clicks[i]->count(), c.actions[i].title == c.pressed ? 1 : 0)
                << c.actions[i].title.toStdString();
        if (c.pressed.isEmpty()) {
            EXPECT_TRUE(driver->alert());
            // The alert is still up in this case and has to go before the next round of the loop,
            // because a request made while one is shown is dropped.
            driver->closeAlert();
        }
        EXPECT_FALSE(driver->alert());
        // This is also the starting point of the next case, which again expects the focus to come
        // back here.
        EXPECT_TRUE(first->nameField->hasFocus());
    }
}

TEST_F(DialogFocusTest, TabGoesRoundTheAlertsButtonsOnly) {
    AlertController* alert = presentAlert({{"Cancelar", AlertAction::Style::cancel},
                                           {"Anular pago", AlertAction::Style::destructive}});
    const std::vector<QWidget*> stops = tabRound();
    // The focus starts on "Cancelar"; the first Tab goes to "Anular pago" and the second returns
    // to the start, which ends the round with a single stop.
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0], button(alert, QStringLiteral("Anular pago")));
}

TEST_F(DialogFocusTest, APresentedScreenIsAModalDialogThatHoldsTheFocusUntilItCloses) {
    first->performSegue(QStringLiteral("modalSegue"), first);
    auto* popup = driver->topScreenAs<PopupDemoController>();
    ASSERT_TRUE(popup);
    QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(popup);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->role(), QAccessible::Dialog);
    EXPECT_TRUE(dialog->state().modal);
    auto* done = popup->findChild<QPushButton*>(QStringLiteral("doneButton"));
    ASSERT_TRUE(done);
    EXPECT_TRUE(done->hasFocus());
    // An empty round means that the first Tab already came back to the done button.
    EXPECT_TRUE(tabRound().empty());  // nothing behind it is reached

    driver->pressKey(Qt::Key_Escape);
    EXPECT_EQ(driver->topScreen(), first);
    EXPECT_TRUE(first->nameField->hasFocus());
    // Back under the window, the screen is no dialog any more, but a panel.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(first)->role(), QAccessible::Pane);
}

TEST_F(DialogFocusTest, APushedScreenTakesTheFocusAndThePopGivesItBackOnTheRowThatWasOpened) {
    // The window gets another root here, so the rest of the test works with the menu and the
    // second screen and leaves the fixture's first screen alone.
    window.setRootViewController(storyboard->instantiateViewController("menuNavigation"));
    window.activateWindow();
    QApplication::processEvents();
    auto* menu = driver->topScreenAs<MenuDemoController>();
    ASSERT_TRUE(menu);
    auto* table = menu->findChild<TableView*>(QStringLiteral("menuTable"));
    ASSERT_TRUE(table);
    // Return goes to the widget with the focus, so the table needs it before the key can open a
    // row.
    table->setFocus(Qt::TabFocusReason);
    driver->pressKey(Qt::Key_Return);  // opens "Segunda", the first row

    auto* second = driver->topScreenAs<SecondDemoController>();
    ASSERT_TRUE(second);
    EXPECT_EQ(QApplication::focusWidget(), second->findChild<QPushButton*>("closeButton"));

    driver->pressKey(Qt::Key_Escape);  // back
    ASSERT_EQ(driver->topScreen(), menu);
    EXPECT_TRUE(table->hasFocus());
    table->reloadData();  // as a list does when it appears again: the row stays
    // focusChild() is asked after the reload, so it shows that the current row outlived the new
    // data and not merely that the table has the focus.
    QAccessibleInterface* row = QAccessible::queryAccessibleInterface(table)->focusChild();
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text(QAccessible::Name).toStdString(), "Segunda");
    EXPECT_TRUE(row->state().focused);
    EXPECT_TRUE(row->state().selected);
}

TEST_F(DialogFocusTest, EscapeInASearchFieldClearsItsTextBeforeItGoesBack) {
    // This is a second instance of the class that is already on top, so the checks below compare
    // pointers to tell the two screens apart.
    auto* pushed =
        qobject_cast<FirstDemoController*>(storyboard->instantiateViewController("first"));
    ASSERT_TRUE(pushed);
    driver->navigation()->pushViewController(pushed, true);
    EXPECT_TRUE(pushed->nameField->hasFocus());  // the first field of a pushed screen
    pushed->nameField->setClearButtonEnabled(true);
    driver->type("nameField", QStringLiteral("Ruiz"));

    // The first Escape is used up by emptying the field and the screen stays. The second finds the
    // field empty and goes back.
    driver->pressKey(Qt::Key_Escape);
    EXPECT_EQ(pushed->nameField->text(), "");
    EXPECT_EQ(driver->topScreen(), pushed);
    driver->pressKey(Qt::Key_Escape);
    EXPECT_EQ(driver->topScreen(), first);

    // A field without a clear button is no search field: Escape goes back at once.
    auto* other =
        qobject_cast<FirstDemoController*>(storyboard->instantiateViewController("first"));
    driver->navigation()->pushViewController(other, true);
    driver->type("nameField", QStringLiteral("Ruiz"));
    // The field still holds "Ruiz", yet a single Escape is enough, unlike in the case above.
    driver->pressKey(Qt::Key_Escape);
    EXPECT_EQ(driver->topScreen(), first);
}

TEST_F(DialogFocusTest, TheNavigationBarsButtonsAreTabStopsNamedByTheirText) {
    NavigationBar* bar = driver->navigation()->navigationBar();
    const std::vector<QWidget*> stops = tabRound();
    // The round starts at the name field, where SetUp left the focus. A count of 1 means that Tab
    // reaches the button, and only once before the round closes.
    EXPECT_EQ(std::count(stops.begin(), stops.end(), bar->rightButton()), 1);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(bar->rightButton())->text(QAccessible::Name),
              "Editar");

    // The back button is checked only after a push, when there is a screen to go back to.
    first->performSegue(QStringLiteral("pushSegue"), first);
    ASSERT_TRUE(driver->backButtonVisible());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(bar->backButton())->text(QAccessible::Name),
              "Atrás");
    bar->backButton()->setFocus(Qt::TabFocusReason);
    // The round starts on the back button itself, which tabRound leaves out of its list. That the
    // button is a stop is shown by the round closing within the limit and by the focus being on it
    // again.
    const std::vector<QWidget*> second = tabRound();
    EXPECT_FALSE(second.empty());  // the back button is one stop of a round
    EXPECT_TRUE(bar->backButton()->hasFocus());
}

}  // namespace
