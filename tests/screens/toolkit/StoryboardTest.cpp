// SPDX-License-Identifier: Apache-2.0
// Scenes, layouts, outlets, actions and segues read from a storyboard file.

#include "screens/toolkit/NavigationController.h"
#include "screens/toolkit/Storyboard.h"
#include "screens/toolkit/ViewControllerRegistry.h"
#include "tests/screens/ScreenDriver.h"
#include "tests/screens/toolkit/DemoControllers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// The style changes a widget goes through while it is watched.
class StyleChanges : public QObject {
public:
    // The filter sits on this one widget, so style changes of its children are not counted. Qt
    // removes it by itself when either object is destroyed.
    explicit StyleChanges(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::StyleChange) ++count;
        // Returning false passes the event on to the widget, so watching it does not change how it
        // is styled.
        return false;
    }
};

// Each test gets a freshly requested storyboard and an empty window. Tests that only build screens
// keep them in a unique_ptr and never fill `driver`; the others set a root screen first and then
// create the driver for the window.
class StoryboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The log is shared by all tests in the process, so entries left by an earlier one would
        // break the exact comparisons.
        eventLog().clear();
        storyboard = toolkitStoryboard();
        // A fatal failure in SetUp makes GoogleTest skip the test's body, so no test dereferences
        // a null storyboard.
        ASSERT_TRUE(storyboard);
    }

    // Opens the storyboard's initial scene in a window.
    void openInitialScene() {
        window.setRootViewController(storyboard->instantiateInitialViewController());
        driver.emplace(window);
    }

    // Declared before the window and the driver, so it is released after them: members are
    // destroyed in reverse order.
    std::shared_ptr<Storyboard> storyboard;
    Window window;
    std::optional<ScreenDriver> driver;
};

TEST_F(StoryboardTest, ReadsEveryWellFormedSceneWithoutProblems) {
    EXPECT_TRUE(storyboard->problems().isEmpty())
        << storyboard->problems().join('\n').toStdString();
    EXPECT_EQ(storyboard->initialSceneIdentifier(), "navigation");
    EXPECT_TRUE(storyboard->scene("first"));
    EXPECT_FALSE(storyboard->scene("nothing"));
}

TEST_F(StoryboardTest, UnreadableOrMalformedFilesGiveNoStoryboard) {
    EXPECT_FALSE(Storyboard::load(QStringLiteral(":/toolkit-tests/NoSuch.storyboard")));
    EXPECT_FALSE(Storyboard::load(QStringLiteral(":/toolkit-tests/FirstDemo.ui")));
}

TEST_F(StoryboardTest, ScenesThatCannotBeBuiltSayWhyAndLeaveTheOthersUsable) {
    // Each case fails for a different reason: an unknown class, a missing layout file and a scene
    // the storyboard does not have.
    const struct {
        const char* scene;
        const char* reason;
    } cases[] = {
        {"unregistered", "class NotWrittenYetController is not registered"},
        {"withoutLayout", "layout NotThere.ui is missing"},
        {"nothing", "no scene nothing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        // The reason can be asked for before anyone tries to build the scene, and the attempt that
        // follows gives null.
        EXPECT_EQ(storyboard->unavailableReason(c.scene), c.reason);
        EXPECT_EQ(storyboard->instantiateViewController(c.scene), nullptr);
    }
    // Built after the three failures, to show that they left the storyboard usable. Without a
    // parent the screen belongs to the caller, hence the unique_ptr.
    std::unique_ptr<ViewController> second(storyboard->instantiateViewController("second"));
    ASSERT_TRUE(second);
    EXPECT_TRUE(qobject_cast<SecondDemoController*>(second.get()));
}

TEST_F(StoryboardTest, InstantiatedScenesLoadOnlyWhenAskedAndOnce) {
    std::unique_ptr<ViewController> first(storyboard->instantiateViewController("first"));
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->isViewLoaded());
    EXPECT_TRUE(eventLog().isEmpty());
    first->loadViewIfNeeded();
    // The second call must do nothing: the log below may hold viewDidLoad only once.
    first->loadViewIfNeeded();
    EXPECT_THAT(eventLog(), ElementsAre("first.viewDidLoad"));
    EXPECT_EQ(first->navigationItem()->title(), "Primera");
    EXPECT_EQ(first->storyboard(), storyboard.get());
}

TEST_F(StoryboardTest, OutletsAreBoundByObjectNameBeforeViewDidLoad) {
    std::unique_ptr<ViewController> controller(storyboard->instantiateViewController("first"));
    auto* first = qobject_cast<FirstDemoController*>(controller.get());
    ASSERT_TRUE(first);
    // Instantiating a screen does not build its widgets, so an outlet reads as null until the view
    // is loaded.
    EXPECT_EQ(first->nameField.get(), nullptr);
    first->loadViewIfNeeded();
    ASSERT_TRUE(first->nameField);
    EXPECT_EQ(first->nameField->objectName(), "nameField");
    ASSERT_TRUE(first->stepper);
    // Toolkit widgets come out of the layout with the properties it gives them.
    EXPECT_EQ(first->stepper->minimumValue(), 1.0);
    EXPECT_EQ(first->stepper->maximumValue(), 12.0);
    EXPECT_EQ(first->stepper->value(), 3.0);
    ASSERT_TRUE(first->segmentedControl);
    EXPECT_EQ(first->segmentedControl->segments(), QStringList({"Uno", "Dos", "Tres"}));
    EXPECT_EQ(first->segmentedControl->selectedSegmentIndex(), 0);
    EXPECT_TRUE(first->table);
    EXPECT_TRUE(first->picker);
    EXPECT_TRUE(first->layoutProblems().isEmpty())
        << first->layoutProblems().join('\n').toStdString();
    // The outlets are weak: they read as null once the widget is gone.
    delete first->nameField.get();
    EXPECT_EQ(first->nameField.get(), nullptr);
}

TEST_F(StoryboardTest, MissingOutletsAndActionsAreReported) {
    std::unique_ptr<ViewController> controller(storyboard->instantiateViewController("mismatched"));
    ASSERT_TRUE(controller);
    // Mismatches do not prevent the screen from being created or loaded; they are collected in
    // layoutProblems() while its view loads.
    controller->loadViewIfNeeded();
    // Joined into one text so that the checks depend neither on the order of the problems nor on
    // there being others.
    const QString problems = controller->layoutProblems().join('\n');
    for (const char* expected :
         {"outlet nameField is not in the layout", "outlet table is not in the layout",
          "action noSuchSlot is not a slot"}) {
        EXPECT_THAT(problems.toStdString(), HasSubstr(expected));
    }
}

TEST_F(StoryboardTest, ActionsNamedInTheStoryboardRunTheScreensSlots) {
    openInitialScene();
    // Opening the scene has already logged the loading and appearing of the first screen; only the
    // taps are of interest here.
    eventLog().clear();
    driver->tap("goButton");
    driver->tapSegment("segmentedControl", 2);
    // The layout starts the stepper at 3 in a range from 1 to 12, so one step up is logged as 4.
    driver->tapStepper("stepper", true);
    driver->tapRightBarButton();
    EXPECT_THAT(eventLog(), ElementsAre("first.goTapped", "first.segmentChanged 2",
                                        "first.stepperChanged 4", "first.editTapped"));
}

TEST_F(StoryboardTest, PerformSegueCallsPrepareBeforeTheDestinationLoadsThenPushes) {
    openInitialScene();
    auto* first = driver->topScreenAs<FirstDemoController>();
    ASSERT_TRUE(first);
    eventLog().clear();
    // Has to be set before the segue runs, because the message is handed over on the way to the
    // next screen. That screen's view is not loaded yet at that point (loaded=0), so the text can
    // reach its label only later.
    first->messageForNext = QStringLiteral("hola");
    first->performSegue("pushSegue", first);
    EXPECT_THAT(eventLog(),
                ElementsAre("first.prepare pushSegue SecondDemoController loaded=0 sender=",
                            "second.viewDidLoad", "second.viewWillAppear"));
    ASSERT_TRUE(driver->topScreenAs<SecondDemoController>());
    EXPECT_EQ(driver->text("messageLabel"), "hola");
    EXPECT_EQ(driver->navigationDepth(), 2);
    EXPECT_EQ(driver->navigationTitle(), "Segunda");
}

TEST_F(StoryboardTest, AButtonNamedAsTriggerRunsItsSegueWithTheButtonAsSender) {
    openInitialScene();
    eventLog().clear();
    driver->tap("triggerButton");
    // The two spaces after "prepare" enclose an empty identifier: this segue is found through its
    // button, not by name.
    EXPECT_THAT(eventLog(),
                ElementsAre("first.prepare  SecondDemoController loaded=0 sender=triggerButton",
                            "second.viewDidLoad", "second.viewWillAppear"));
    EXPECT_TRUE(driver->topScreenAs<SecondDemoController>());
}

TEST_F(StoryboardTest, SeguesToUnknownOrUnavailableScenesDoNothing) {
    openInitialScene();
    auto* first = driver->topScreenAs<FirstDemoController>();
    eventLog().clear();
    // One segue exists but leads to a scene that cannot be built, the other does not exist. The
    // empty log shows that prepare is not called for either.
    first->performSegue("unavailableSegue", first);
    first->performSegue("noSuchSegue", first);
    EXPECT_TRUE(eventLog().isEmpty());
    EXPECT_EQ(driver->topScreen(), first);
    EXPECT_EQ(driver->navigationDepth(), 1);
}

TEST_F(StoryboardTest, ModalSegueAndDismissalShowThePresenterAgain) {
    openInitialScene();
    auto* first = driver->topScreenAs<FirstDemoController>();
    eventLog().clear();
    first->performSegue("modalSegue", first);
    EXPECT_THAT(eventLog(),
                ElementsAre("first.prepare modalSegue PopupDemoController loaded=0 sender=",
                            "popup.viewDidLoad", "popup.viewWillAppear"));
    ASSERT_TRUE(driver->topScreenAs<PopupDemoController>());
    // The presented screen counts as the top one for the driver while the presenter keeps a
    // pointer to it, which must be null again after the dismissal.
    EXPECT_EQ(first->presentedViewController(), driver->topScreen());
    eventLog().clear();
    driver->tap("doneButton");
    // The presenter appears again but is not loaded again, as its view was kept beneath the popup.
    EXPECT_THAT(eventLog(), ElementsAre("popup.doneTapped", "first.viewWillAppear"));
    EXPECT_EQ(driver->topScreen(), first);
    EXPECT_EQ(first->presentedViewController(), nullptr);
}

TEST_F(StoryboardTest, StaticCellsListTheStoryboardsRowsAndLeadWhereItSays) {
    // This test starts from another scene than the storyboard's initial one, so it sets up the
    // window and the driver itself.
    window.setRootViewController(storyboard->instantiateViewController("menuNavigation"));
    driver.emplace(window);
    auto* table = driver->widget<TableView>("menuTable");
    ASSERT_TRUE(table);
    ASSERT_EQ(table->numberOfSections(), 1);
    EXPECT_EQ(table->headerTitle(0), "Listas");
    // The test gives the table no data source; sections, header and rows come from the storyboard.
    ASSERT_EQ(table->numberOfRowsInSection(0), 3);
    EXPECT_EQ(table->contentForRowAt({0, 0}).text, "Segunda");
    EXPECT_EQ(table->contentForRowAt({0, 0}).detailText, "Abre la segunda");
    EXPECT_EQ(driver->leftBarButtonTitle(), "Cerrar");

    eventLog().clear();
    driver->tapRow("menuTable", {0, 2});  // its scene is not there: nothing happens
    EXPECT_TRUE(eventLog().isEmpty());
    driver->tapRow("menuTable", {0, 0});
    EXPECT_THAT(eventLog(), ElementsAre("second.viewDidLoad", "second.viewWillAppear"));
    EXPECT_TRUE(driver->topScreenAs<SecondDemoController>());
    // Closing the second screen brings the menu back, so that its next row can be tapped.
    driver->tap("closeButton");
    driver->tapRow("menuTable", {0, 1});
    EXPECT_TRUE(driver->topScreenAs<PopupDemoController>());
}

TEST_F(StoryboardTest, AnInitialSceneMadeInsideItsWindowIsNotStyledAgainWhenShownThere) {
    // Made without a parent and moved into the window, every widget of it is styled again.
    for (const bool inside : {true, false}) {
        SCOPED_TRACE(inside ? "made inside the window" : "made outside, then moved in");
        Window target;
        ViewController* initial =
            storyboard->instantiateInitialViewController(inside ? &target : nullptr);
        ASSERT_TRUE(initial);
        EXPECT_EQ(initial->parentWidget(), inside ? &target : nullptr);
        auto* navigation = qobject_cast<NavigationController*>(initial);
        ASSERT_TRUE(navigation);
        ViewController* first = navigation->topViewController();
        ASSERT_TRUE(qobject_cast<FirstDemoController*>(first));
        // Watching starts once the screen is built, so styling done during its creation is not
        // counted, only what placing and showing it in the window causes.
        const StyleChanges changes(first);

        target.setRootViewController(initial);
        const ScreenDriver shown(target);
        EXPECT_EQ(target.visibleViewController(), first);
        // Rules out a count of zero that came merely from the screen never being shown.
        EXPECT_TRUE(first->isVisible());
        if (inside) {
            EXPECT_EQ(changes.count, 0);
        } else {
            EXPECT_GT(changes.count, 0);
        }
    }
}

}  // namespace
