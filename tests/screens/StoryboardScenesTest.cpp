// The application's storyboard: every scene whose controller is written loads its layout with
// every outlet, action and segue trigger in place.

#include "screens/toolkit/Storyboard.h"
#include "screens/toolkit/ViewController.h"
#include "screens/toolkit/ViewControllerRegistry.h"

#include <gtest/gtest.h>
#include <QStringList>

#include <memory>

namespace {

std::shared_ptr<Storyboard> applicationStoryboard() {
    return Storyboard::load(QStringLiteral(":/layouts/Main.storyboard"));
}

TEST(StoryboardScenesTest, TheStoryboardReadsWithoutProblemsAndStartsAtTheLogin) {
    const auto storyboard = applicationStoryboard();
    ASSERT_TRUE(storyboard);
    EXPECT_TRUE(storyboard->problems().isEmpty())
        << storyboard->problems().join('\n').toStdString();
    const StoryboardScene* initial = storyboard->scene(storyboard->initialSceneIdentifier());
    ASSERT_TRUE(initial);
    EXPECT_EQ(initial->className, "NavigationController");
    EXPECT_EQ(initial->rootScene, "LoginViewController");
}

TEST(StoryboardScenesTest, EveryWrittenSceneLoadsWithItsWholeLayout) {
    const auto storyboard = applicationStoryboard();
    ASSERT_TRUE(storyboard);
    int loaded = 0;
    for (const QString& identifier : storyboard->sceneIdentifiers()) {
        const StoryboardScene* scene = storyboard->scene(identifier);
        if (!ViewControllerRegistry::contains(scene->className)) continue;  // not written yet
        SCOPED_TRACE(identifier.toStdString());
        EXPECT_EQ(storyboard->unavailableReason(identifier), "");
        std::unique_ptr<ViewController> controller(
            storyboard->instantiateViewController(identifier));
        ASSERT_TRUE(controller);
        controller->loadViewIfNeeded();
        EXPECT_TRUE(controller->layoutProblems().isEmpty())
            << controller->layoutProblems().join('\n').toStdString();
        ++loaded;
    }
    EXPECT_GE(loaded, 3);
}

TEST(StoryboardScenesTest, EverySegueLeadsToASceneOfTheStoryboard) {
    const auto storyboard = applicationStoryboard();
    ASSERT_TRUE(storyboard);
    for (const QString& identifier : storyboard->sceneIdentifiers()) {
        const StoryboardScene* scene = storyboard->scene(identifier);
        std::vector<const StoryboardSegue*> segues;
        for (const StoryboardSegue& segue : scene->segues) segues.push_back(&segue);
        for (const auto& section : scene->staticSections) {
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
