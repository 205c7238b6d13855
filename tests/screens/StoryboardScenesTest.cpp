// SPDX-License-Identifier: Apache-2.0
// The application's storyboard: each of its screens loads its layout with every outlet, action
// and segue trigger in place.

#include "screens/toolkit/Storyboard.h"
#include "screens/toolkit/ViewController.h"

#include <gtest/gtest.h>
#include <QStringList>

#include <map>
#include <memory>

namespace {

// Loads the storyboard from the application's Qt resources and checks it in two ways: as data,
// through its scenes and segues, and as live screens, by instantiating each one and laying it out.
// The table of identifiers and controller classes below is the reference: one test goes from the
// table to the storyboard, another from the storyboard back to the table, so a screen present on
// one side alone fails. Each test calls this loader itself and asserts the result before using it,
// because scene pointers are looked up through that storyboard.
std::shared_ptr<Storyboard> applicationStoryboard() {
    return Storyboard::load(QStringLiteral(":/layouts/Main.storyboard"));
}

TEST(StoryboardScenesTest, TheStoryboardReadsWithoutProblemsAndStartsAtTheLogin) {
    const auto storyboard = applicationStoryboard();
    ASSERT_TRUE(storyboard);
    EXPECT_TRUE(storyboard->problems().isEmpty())
        << storyboard->problems().join('\n').toStdString();
    // The initial scene is the navigation stack, not the login itself, so the login is checked as
    // the stack's root scene.
    const StoryboardScene* initial = storyboard->scene(storyboard->initialSceneIdentifier());
    ASSERT_TRUE(initial);
    EXPECT_EQ(initial->className, "NavigationController");
    EXPECT_EQ(initial->rootScene, "LoginViewController");
}

// Every screen of the application: identifier in the storyboard and controller class.
const std::map<QString, QString> applicationScenes = {
    {"LoginViewController", "LoginViewController"},
    {"MainMenuViewController", "MainMenuViewController"},
    {"UserAccountCreationViewController", "UserAccountCreationViewController"},
    {"ClientsListControllers", "ClientsListControllers"},
    {"ClientDetailsController", "ClientDetailsController"},
    {"ClientImportController", "ClientImportController"},
    {"EquipmentListViewController", "EquipmentListViewController"},
    {"EquipmentDetailsViewController", "EquipmentDetailsViewController"},
    {"ReservationViewController", "ReservationViewController"},
    {"PaymentsViewController", "PaymentsViewController"},
    {"dateSelectionModalDialog", "DateSelectionPopupController"},
    {"PaymentDetailsViewController", "PaymentDetailsViewController"},
    {"RemittancesViewController", "RemittancesViewController"},
    {"CreditorDataViewController", "CreditorDataViewController"},
    {"RemittanceDetailsViewController", "RemittanceDetailsViewController"},
    {"ReturnReasonViewController", "ReturnReasonViewController"},
    {"RemittancePreviewController", "RemittancePreviewController"},
};

TEST(StoryboardScenesTest, EverySceneLoadsWithItsWholeLayout) {
    const auto storyboard = applicationStoryboard();
    ASSERT_TRUE(storyboard);
    for (const auto& [identifier, className] : applicationScenes) {
        SCOPED_TRACE(identifier.toStdString());
        const StoryboardScene* scene = storyboard->scene(identifier);
        // A missing scene ends the whole test here, leaving later table entries unchecked, while a
        // failed EXPECT lets the loop go on.
        ASSERT_TRUE(scene);
        EXPECT_EQ(scene->className, className);
        EXPECT_EQ(storyboard->unavailableReason(identifier), "");
        // No navigation stack or window takes this controller, so the test owns it and destroys it
        // at the end of each round.
        std::unique_ptr<ViewController> controller(
            storyboard->instantiateViewController(identifier));
        ASSERT_TRUE(controller);
        // Instantiating alone doesn't show that the layout is sound; the view has to be loaded
        // before its problems are read.
        controller->loadViewIfNeeded();
        EXPECT_TRUE(controller->layoutProblems().isEmpty())
            << controller->layoutProblems().join('\n').toStdString();
    }
}

TEST(StoryboardScenesTest, TheStoryboardHoldsNoOtherScreen) {
    const auto storyboard = applicationStoryboard();
    ASSERT_TRUE(storyboard);
    for (const QString& identifier : storyboard->sceneIdentifiers()) {
        if (identifier == storyboard->initialSceneIdentifier()) continue;  // the navigation stack
        EXPECT_TRUE(applicationScenes.contains(identifier)) << identifier.toStdString();
    }
    // The loop above can't notice a screen that is gone, but the count can: 17 table entries plus
    // the navigation stack make 18, and losing one screen leaves 17.
    EXPECT_EQ(storyboard->sceneIdentifiers().size(),
              static_cast<qsizetype>(applicationScenes.size()) + 1);
}

TEST(StoryboardScenesTest, EverySegueLeadsToASceneOfTheStoryboard) {
    const auto storyboard = applicationStoryboard();
    ASSERT_TRUE(storyboard);
    for (const QString& identifier : storyboard->sceneIdentifiers()) {
        const StoryboardScene* scene = storyboard->scene(identifier);
        std::vector<const StoryboardSegue*> segues;
        for (const StoryboardSegue& segue : scene->segues) segues.push_back(&segue);
        for (const auto& section : scene->staticSections) {
            // The address outlives the loop only because section and cell are references into the
            // scene; copies would leave dangling pointers. Each static cell adds its segue
            // unconditionally, so each must name a known scene.
            for (const auto& cell : section.cells) segues.push_back(&cell.segue);
        }
        for (const StoryboardSegue* segue : segues) {
            EXPECT_TRUE(storyboard->scene(segue->destination))
                << identifier.toStdString() << " leads to unknown scene "
                << segue->destination.toStdString();
        }
    }
}

}  // namespace
