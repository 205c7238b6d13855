// SPDX-License-Identifier: Apache-2.0
// The month selection popup: it starts from the values it was given, its labels follow its
// steppers, and confirming hands both values to a delegate that still exists, then closes.

#include "screens/controllers/DateSelectionPopupController.h"
#include "tests/screens/ScreenTestFixture.h"

#include <gtest/gtest.h>
#include <QAccessible>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

using MonthAndYear = std::pair<std::optional<std::int64_t>, std::optional<std::int64_t>>;

// Records what the popup hands back, in a list that outlives the delegate.
class RecordingDelegate : public QObject, public DateSelectionCustomDelegate {
public:
    // Keeps a reference to the list, not a copy, so the list must outlive the delegate; that lets
    // a test read it after the delegate is gone.
    explicit RecordingDelegate(std::vector<MonthAndYear>& received) : received_(received) {}
    // Adds an entry for every call, so the tests can also tell that a confirmation was handed back
    // once and not twice.
    void sendDataBackToHomePageViewController(std::optional<std::int64_t> month,
                                              std::optional<std::int64_t> year) override {
        received_.emplace_back(month, year);
    }

private:
    std::vector<MonthAndYear>& received_;
};

class DateSelectionPopupControllerTest : public ::testing::Test {
protected:
    // The window gets its root first, since popups are presented on it and the driver works from
    // the window it is given.
    DateSelectionPopupControllerTest() {
        window.setRootViewController(new ViewController);
        driver.emplace(window);
    }

    // Opened as the payments list opens it: created from the storyboard, given its delegate and
    // values, then presented.
    DateSelectionPopupController* open(std::int64_t month, std::int64_t year) {
        auto* popup = qobject_cast<DateSelectionPopupController*>(
            Storyboard::load(QStringLiteral(":/layouts/Main.storyboard"))
                ->instantiateViewController(QStringLiteral("dateSelectionModalDialog")));
        // An ASSERT would not compile here, since it returns without a value; the null result is
        // checked by hand instead.
        EXPECT_TRUE(popup);
        if (!popup) return nullptr;
        popup->setCustomDelegateForDataReturn(delegate.get());
        popup->receivedYear = year;
        popup->receivedMonth = month;
        window.rootViewController()->present(popup, true);
        return popup;
    }

    bool popupShown() {
        return qobject_cast<DateSelectionPopupController*>(driver->topScreen()) != nullptr;
    }

    // Declared before the delegate that refers to it, so it is built first and destroyed last.
    std::vector<MonthAndYear> received;
    std::unique_ptr<RecordingDelegate> delegate = std::make_unique<RecordingDelegate>(received);
    Window window;
    std::optional<ScreenDriver> driver;
};

TEST_F(DateSelectionPopupControllerTest, ConfirmedAtOnceItHandsBackTheValuesItWasGiven) {
    open(12, 2018);
    EXPECT_EQ(driver->text("monthLabel"), "diciembre");
    EXPECT_EQ(driver->text("yearLabel"), "2018");
    driver->tap("submitButton");
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], MonthAndYear(12, 2018));
    EXPECT_FALSE(popupShown());
}

TEST_F(DateSelectionPopupControllerTest, TheLabelFollowsItsStepperAndTheOtherStaysAsItWas) {
    open(3, 2019);
    // One step up turns 3 into April; the year's step down gives 2018, and the pair handed back is
    // (4, 2018).
    driver->tapStepper("monthStepper", true);
    EXPECT_EQ(driver->text("monthLabel"), "abril");
    // A screen reader reads the month's name too, not its number.
    QAccessibleInterface* month =
        QAccessible::queryAccessibleInterface(driver->widget<Stepper>("monthStepper"));
    ASSERT_TRUE(month);
    EXPECT_EQ(month->text(QAccessible::Value), "abril");
    EXPECT_EQ(driver->text("yearLabel"), "2019");
    driver->tapStepper("yearStepper", false);
    EXPECT_EQ(driver->text("yearLabel"), "2018");
    driver->tap("submitButton");
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], MonthAndYear(4, 2018));
}

TEST_F(DateSelectionPopupControllerTest, TheMonthStepperStopsAtTwelveAndAtOne) {
    auto* popup = open(12, 2019);
    ASSERT_TRUE(popup);
    EXPECT_FALSE(popup->monthStepper->incrementButton()->isEnabled());
    driver->tapStepper("monthStepper", false);
    EXPECT_EQ(driver->text("monthLabel"), "noviembre");
    // Submitting closes this popup, so the next one is opened anew, at the other end of the range.
    // Both answers gather in received: November from 12 - 1, and January untouched.
    driver->tap("submitButton");
    popup = open(1, 2019);
    ASSERT_TRUE(popup);
    EXPECT_FALSE(popup->monthStepper->decrementButton()->isEnabled());
    driver->tap("submitButton");
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0], MonthAndYear(11, 2019));
    EXPECT_EQ(received[1], MonthAndYear(1, 2019));
}

TEST_F(DateSelectionPopupControllerTest, WhenTheDelegateIsGoneConfirmingOnlyCloses) {
    open(5, 2020);
    // The popup was given a bare pointer, so it has to notice by itself that the delegate is
    // deleted; calling it would touch freed memory. The empty list shows that nothing was called.
    delegate.reset();
    driver->tap("submitButton");
    EXPECT_TRUE(received.empty());
    EXPECT_FALSE(popupShown());
}

}  // namespace
