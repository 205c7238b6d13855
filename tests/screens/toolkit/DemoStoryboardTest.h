// SPDX-License-Identifier: Apache-2.0
#pragma once
// A fixture that opens the demonstration storyboard's first scene in a window, with a driver.

#include "screens/toolkit/Storyboard.h"
#include "screens/toolkit/Window.h"
#include "tests/screens/ScreenDriver.h"
#include "tests/screens/toolkit/DemoControllers.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

class DemoStoryboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        eventLog().clear();
        storyboard = toolkitStoryboard();
        ASSERT_TRUE(storyboard);
        window.setRootViewController(storyboard->instantiateInitialViewController());
        // Built only once the window has its root screen, hence the optional; the next line
        // already asks it for the top screen.
        driver.emplace(window);
        first = driver->topScreenAs<FirstDemoController>();
        ASSERT_TRUE(first);
    }

    std::shared_ptr<Storyboard> storyboard;
    Window window;
    std::optional<ScreenDriver> driver;
    FirstDemoController* first = nullptr;
};
