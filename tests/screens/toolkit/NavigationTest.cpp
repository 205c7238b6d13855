// SPDX-License-Identifier: Apache-2.0
// The navigation stack and its bar: push, pop, appearance events, title and bar buttons.

#include "screens/toolkit/Storyboard.h"
#include "tests/screens/ScreenDriver.h"
#include "tests/screens/toolkit/AccessibleEventLog.h"
#include "tests/screens/toolkit/DemoControllers.h"
#include "tests/screens/toolkit/DemoStoryboardTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <QPointer>

using ::testing::ElementsAre;

namespace {

// Drives a navigation stack made from the demo storyboard and checks what a push, a pop or a
// change of a navigation item does to the bar and to the events the screens log. The root screen
// is `first`; most tests that need a second screen push "second" over it, act on the bar through
// `driver` and read titles, depth and events back through it. The event log accumulates, so a test
// clears it right before the action whose events it compares.
class NavigationTest : public DemoStoryboardTest {};

TEST_F(NavigationTest, TheRootAppearsOnceLoadedAndShowsNoBackButton) {
    // The log is not cleared first: it must hold exactly what the setup caused, with loading
    // before appearing and each of them once.
    EXPECT_THAT(eventLog(), ElementsAre("first.viewDidLoad", "first.viewWillAppear"));
    EXPECT_EQ(driver->navigationDepth(), 1);
    EXPECT_FALSE(driver->backButtonVisible());
    EXPECT_EQ(driver->navigationTitle(), "Primera");
    EXPECT_EQ(driver->rightBarButtonTitle(), "Editar");
    EXPECT_EQ(first->navigationController(), driver->navigation());
}

TEST_F(NavigationTest, BackPopsAndTheScreenBelowAppearsAgainWithoutLoadingAgain) {
    // A QPointer does not own the screen and turns null when it is destroyed, which is how the end
    // of this test sees the deletion.
    QPointer<ViewController> second = storyboard->instantiateViewController("second");
    driver->navigation()->pushViewController(second, true);
    EXPECT_TRUE(driver->backButtonVisible());
    EXPECT_EQ(driver->rightBarButtonTitle(), "");
    // With the push's events dropped, a second "first.viewDidLoad" during the pop would break the
    // exact match below.
    eventLog().clear();
    driver->tapBackButton();
    EXPECT_THAT(eventLog(), ElementsAre("first.viewWillAppear"));
    EXPECT_EQ(driver->topScreen(), first);
    EXPECT_EQ(driver->navigationTitle(), "Primera");
    EXPECT_EQ(driver->rightBarButtonTitle(), "Editar");
    EXPECT_FALSE(driver->backButtonVisible());
    // The popped screen is gone once deletions are processed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(second.isNull());
}

TEST_F(NavigationTest, WhileTheScreenBelowAppearsAgainTheBarIsAlreadyItsOwn) {
    QPointer<ViewController> second = storyboard->instantiateViewController("second");
    driver->navigation()->pushViewController(second, true);
    QString title;
    QString rightButton;
    // Starts as the opposite of what is expected, so the test also fails if the callback never
    // runs.
    bool backShown = true;
    // The bar is read inside the callback because after the tap returns only its final state could
    // be seen.
    first->whileAppearing = [&] {
        title = driver->navigationTitle();
        rightButton = driver->rightBarButtonTitle();
        backShown = driver->backButtonVisible();
    };
    driver->tapBackButton();
    // The callback holds references to this test's local variables, so it is removed before they
    // go out of scope.
    first->whileAppearing = nullptr;
    EXPECT_EQ(title, "Primera");
    EXPECT_EQ(rightButton, "Editar");
    EXPECT_FALSE(backShown);
}

TEST_F(NavigationTest, TheLastScreenIsNeverPopped) {
    EXPECT_EQ(driver->navigation()->popViewController(true), nullptr);
    EXPECT_EQ(driver->topScreen(), first);
}

TEST_F(NavigationTest, TheBarFollowsChangesOfTheTopScreensNavigationItem) {
    window.setWindowTitle(QStringLiteral("Centro"));
    QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(&window);
    EXPECT_EQ(frame->role(), QAccessible::Window);  // a frame, on the desktop's bus
    // The frame's name joins the top screen's title and the window's own title, so a change of
    // either one alters it.
    EXPECT_EQ(frame->text(QAccessible::Name).toStdString(), "Primera — Centro");
    QAccessibleInterface* panel = QAccessible::queryAccessibleInterface(first);
    EXPECT_EQ(panel->role(), QAccessible::Pane);
    EXPECT_EQ(panel->text(QAccessible::Name).toStdString(), "Primera");
    // Logging starts after the first names were read, so the single NameChanged expected below
    // belongs to setTitle alone.
    AccessibleEventLog log;
    first->navigationItem()->setTitle(QStringLiteral("Abonos 3/2019"));
    EXPECT_EQ(frame->text(QAccessible::Name).toStdString(), "Abonos 3/2019 — Centro");
    EXPECT_EQ(log.of(QAccessible::NameChanged, &window).size(), 1u);
    first->navigationItem()->setRightBarButtonItem(BarButtonItem(QStringLiteral("Crear"),
                                                                 BarButtonItem::Style::plain, first,
                                                                 &FirstDemoController::goTapped));
    EXPECT_EQ(driver->navigationTitle(), "Abonos 3/2019");
    EXPECT_EQ(driver->rightBarButtonTitle(), "Crear");
    // The same button, with another name: a screen reader is told.
    QPushButton* right = driver->navigation()->navigationBar()->rightButton();
    EXPECT_EQ(log.of(QAccessible::NameChanged, right).size(), 1u);
    // Renamed with the focus on it, it is read out again.
    right->setFocus(Qt::TabFocusReason);
    // Giving the button the focus can log a Focus event of its own; clearing here leaves only what
    // the renaming causes.
    log.clear();
    first->navigationItem()->setRightBarButtonItem(BarButtonItem(QStringLiteral("Guardar"),
                                                                 BarButtonItem::Style::plain, first,
                                                                 &FirstDemoController::goTapped));
    EXPECT_EQ(log.of(QAccessible::Focus, right).size(), 1u);
    eventLog().clear();
    // The item has been replaced twice by now. One entry in the log shows that the earlier items'
    // connections do not fire as well.
    driver->tapRightBarButton();
    EXPECT_THAT(eventLog(), ElementsAre("first.goTapped"));
    first->navigationItem()->setRightBarButtonItem(std::nullopt);
    EXPECT_EQ(driver->rightBarButtonTitle(), "");
}

TEST_F(NavigationTest, HidingTheBackButtonOrSettingALeftButtonReplacesIt) {
    auto* second = storyboard->instantiateViewController("second");
    driver->navigation()->pushViewController(second, false);
    second->navigationItem()->setHidesBackButton(true, true);
    EXPECT_FALSE(driver->backButtonVisible());
    second->navigationItem()->setHidesBackButton(false, false);
    EXPECT_TRUE(driver->backButtonVisible());
    // The action is given here by the slot's name, where other tests pass a pointer to the member
    // function.
    second->navigationItem()->setLeftBarButtonItem(BarButtonItem(
        QStringLiteral("Cerrar"), BarButtonItem::Style::plain, second, QByteArray("closeTapped")));
    EXPECT_FALSE(driver->backButtonVisible());
    EXPECT_EQ(driver->leftBarButtonTitle(), "Cerrar");
    eventLog().clear();
    driver->tapLeftBarButton();
    // The second entry shows that the slot also brought the root screen back, not just that the
    // button reached it.
    EXPECT_THAT(eventLog(), ElementsAre("second.closeTapped", "first.viewWillAppear"));
}

TEST_F(NavigationTest, ABarButtonWhoseTargetIsGoneDoesNothing) {
    auto* second =
        qobject_cast<SecondDemoController*>(storyboard->instantiateViewController("second"));
    BarButtonItem item(QStringLiteral("Cerrar"), BarButtonItem::Style::plain, second,
                       &SecondDemoController::closeTapped);
    // The screen was never pushed, so the test deletes it itself. The item outlives its target and
    // has to notice that when triggered.
    delete second;
    eventLog().clear();
    item.trigger();
    EXPECT_TRUE(eventLog().isEmpty());
}

TEST_F(NavigationTest, APressOnTheBackgroundEndsEditing) {
    driver->type("nameField", QStringLiteral("Ana"));
    auto* field = driver->widget<QLineEdit>("nameField");
    ASSERT_TRUE(field);
    field->setFocus();
    // The window's own focusWidget() is asked, since it names the focused child even while the
    // window is not the active one.
    ASSERT_EQ(window.focusWidget(), field);
    eventLog().clear();
    // The point lies just inside the bottom right corner, away from the controls, so the press
    // lands on the screen itself.
    QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(first->width() - 2, first->height() - 2));
    EXPECT_THAT(eventLog(), ElementsAre("first.touchesBegan"));
    EXPECT_NE(window.focusWidget(), field);
    // Ending the editing takes the focus away but keeps what was typed.
    EXPECT_EQ(field->text(), "Ana");
}

}  // namespace
