// SPDX-License-Identifier: Apache-2.0
// The widgets Qt lacks: segmented control, stepper, activity indicator, picker, date picker,
// switch. What a user does fires their action; what the code sets does not.

#include "screens/toolkit/ActivityIndicator.h"
#include "screens/toolkit/DatePicker.h"
#include "screens/toolkit/PickerView.h"
#include "screens/toolkit/PickerViewDataSource.h"
#include "screens/toolkit/SegmentedControl.h"
#include "screens/toolkit/Stepper.h"
#include "screens/toolkit/Switch.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <chrono>

namespace {

// Sets the widgets from code and by simulated clicks, then compares their values and, through
// signal spies, how often their action fired. For the segmented control and the stepper, a change
// from code must leave the count alone. The switch differs: its toggled signal also fires when
// code changes it. The pickers are checked for what they hold after their rows or dates change,
// including values outside their range.
TEST(SegmentedControlTest, OnlyAUsersTapFiresTheAction) {
    SegmentedControl control;
    control.setSegments({"Pagados", "Pendientes"});
    QSignalSpy changed(&control, &SegmentedControl::valueChanged);
    EXPECT_EQ(control.selectedSegmentIndex(), 0);
    control.setSelectedSegmentIndex(1);
    EXPECT_EQ(control.selectedSegmentIndex(), 1);
    EXPECT_EQ(changed.count(), 0);
    control.segmentButton(0)->click();
    EXPECT_EQ(control.selectedSegmentIndex(), 0);
    EXPECT_EQ(changed.count(), 1);
    // Two segments have the indices 0 and 1, so asking for 2 gives null instead of a button.
    EXPECT_EQ(control.segmentButton(2), nullptr);
}

TEST(SegmentedControlTest, SelectingOutsideTheSegmentsClearsTheSelection) {
    SegmentedControl control;
    control.setSegments({"Uno", "Dos"});
    control.setSelectedSegmentIndex(-1);
    EXPECT_EQ(control.selectedSegmentIndex(), -1);
}

TEST(StepperTest, TapsStepWithinTheBoundsAndOnlyTheyFireTheAction) {
    Stepper stepper;
    stepper.setMinimumValue(1);
    stepper.setMaximumValue(12);
    // One below the maximum, so a single step of the default size 1 reaches 12 and disables the
    // button.
    stepper.setValue(11);
    QSignalSpy changed(&stepper, &Stepper::valueChanged);
    stepper.incrementButton()->click();
    EXPECT_EQ(stepper.value(), 12.0);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(stepper.incrementButton()->isEnabled());  // at the maximum
    stepper.setValue(1);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(stepper.decrementButton()->isEnabled());
    stepper.setValue(40);  // clamped
    EXPECT_EQ(stepper.value(), 12.0);
    // The value is 12 after clamping, so one step down by 0.5 gives 11.5. It is the second click,
    // hence a count of 2.
    stepper.setStepValue(0.5);
    stepper.decrementButton()->click();
    EXPECT_EQ(stepper.value(), 11.5);
    EXPECT_EQ(changed.count(), 2);
}

TEST(ActivityIndicatorTest, HiddenUnlessAnimating) {
    QWidget parent;
    auto* indicator = new ActivityIndicator(&parent);
    parent.show();
    // Showing a parent normally shows its children as well; the indicator has to stay hidden until
    // it is started.
    EXPECT_FALSE(indicator->isVisible());
    indicator->startAnimating();
    EXPECT_TRUE(indicator->isAnimating());
    EXPECT_TRUE(indicator->isVisible());
    indicator->stopAnimating();
    EXPECT_FALSE(indicator->isAnimating());
    EXPECT_FALSE(indicator->isVisible());
}

// Serves a single column from a list that tests change behind the picker's back. The picker learns
// of a change when it reads its rows again, through reloadAllComponents() or on being shown.
class Kinds : public PickerViewDataSource, public PickerViewDelegate {
public:
    QStringList rows;
    int numberOfComponents(PickerView&) override { return 1; }
    int numberOfRowsInComponent(PickerView&, int) override { return static_cast<int>(rows.size()); }
    QString titleForRow(PickerView&, int row, int) override { return rows.value(row); }
};

TEST(PickerViewTest, ShowsTheDataSourcesRowsAndKeepsTheSelectionItWasGiven) {
    Kinds kinds;
    kinds.rows = {"Gimnasio", "Polideportivo", "Centro de aventura"};
    PickerView picker;
    EXPECT_EQ(picker.selectedRowInComponent(0), -1);
    picker.setDataSource(&kinds);
    picker.setDelegate(&kinds);
    ASSERT_EQ(picker.numberOfRowsInComponent(0), 3);
    EXPECT_EQ(picker.model()->index(2, 0).data().toString(), "Centro de aventura");
    EXPECT_EQ(picker.selectedRowInComponent(0), -1);  // nothing chosen by itself
    picker.reloadAllComponents();
    EXPECT_EQ(picker.selectedRowInComponent(0), -1);
    picker.selectRow(2, 0, false);
    EXPECT_EQ(picker.selectedRowInComponent(0), 2);
    picker.selectRow(7, 0, false);  // outside: ignored
    EXPECT_EQ(picker.selectedRowInComponent(0), 2);
    kinds.rows = {"Otros"};
    picker.reloadAllComponents();
    EXPECT_EQ(picker.selectedRowInComponent(0), 0);
    kinds.rows.clear();
    picker.reloadAllComponents();
    EXPECT_EQ(picker.selectedRowInComponent(0), -1);
}

TEST(PickerViewTest, ReadsItsRowsAgainWhenShown) {
    Kinds kinds;
    QWidget parent;
    auto* picker = new PickerView(&parent);
    picker->setDataSource(&kinds);
    picker->setDelegate(&kinds);
    EXPECT_EQ(picker->numberOfRowsInComponent(0), 0);
    kinds.rows = {"Pérez García, Ana", "Ruiz, Luis"};
    parent.show();
    EXPECT_EQ(picker->numberOfRowsInComponent(0), 2);
    EXPECT_EQ(picker->selectedRowInComponent(0), -1);
    QTest::mouseClick(picker->viewport(), Qt::LeftButton, {},
                      picker->visualRect(picker->model()->index(1, 0)).center());
    EXPECT_EQ(picker->selectedRowInComponent(0), 1);
}

TEST(DatePickerTest, GivesBackThePointInTimeItWasSet) {
    DatePicker picker;
    // sys_days counts in UTC, so this is 17:30 UTC. The check in milliseconds since the epoch
    // holds in whatever time zone the test runs.
    const Date moment = std::chrono::sys_days(std::chrono::year(2019) / 3 / 15) +
                        std::chrono::hours(17) + std::chrono::minutes(30);
    picker.setDate(moment);
    EXPECT_EQ(picker.date(), moment);
    EXPECT_EQ(picker.dateTime().toMSecsSinceEpoch(), 1552671000000);
}

TEST(DatePickerTest, HoldsEveryDateAWireDateCanBeAndNoneBeyond) {
    using namespace std::chrono;
    DatePicker picker;
    // Dates of birth before Qt's own earliest (1752-09-14) stay as they are.
    for (const char* text : {"1700-01-01", "1678-01-01", "1752-09-13", "2262-04-01"}) {
        SCOPED_TRACE(text);
        const Date day = parseDate(text, DatePattern::day).value();
        picker.setDate(day);
        // The comparison is exact: a picker that kept Qt's default minimum would move 1752-09-13
        // forward to 1752-09-14.
        EXPECT_EQ(picker.date(), day);
        EXPECT_EQ(formatDate(picker.date(), DatePattern::day), text);
    }
    // The manager cannot go past what a Date holds: the picker stops at its last day.
    picker.setDateTime(QDateTime(QDate(2300, 1, 1), QTime(12, 0), Qt::LocalTime));
    // The year 2300 must end up between 2262-04-01 and Date::max(). The strict comparison also
    // rules out a conversion that merely saturates at the limit.
    EXPECT_LT(picker.date(), Date::max());
    EXPECT_GT(picker.date(), parseDate("2262-04-01", DatePattern::day).value());
    picker.setDateTime(QDateTime(QDate(1500, 1, 1), QTime(12, 0), Qt::LocalTime));
    // The same at the lower end: the year 1500 must stop above Date::min() but before 1678-01-01.
    EXPECT_GT(picker.date(), Date::min());
    EXPECT_LT(picker.date(), parseDate("1678-01-01", DatePattern::day).value());
}

TEST(DatePickerTest, OneThatMayBeLeftEmptyShowsNoDateUntilOneIsTyped) {
    DatePicker picker;
    picker.allowNoDate();
    EXPECT_FALSE(picker.chosenDate());
    EXPECT_EQ(picker.text(), "Sin fecha");
    // A digit typed starts from today, its day being typed over.
    picker.show();
    picker.editor()->setFocus();
    QTest::keyClick(picker.editor(), Qt::Key_1, {}, -1);
    ASSERT_TRUE(picker.chosenDate());
    EXPECT_EQ(formatDate(*picker.chosenDate(), "MM/yyyy"),
              QDate::currentDate().toString(QStringLiteral("MM/yyyy")).toStdString());
    EXPECT_TRUE(picker.text().startsWith(QStringLiteral("1")) ||
                picker.text().startsWith(QStringLiteral("01")))
        << picker.text().toStdString();
    picker.clearDate();
    EXPECT_FALSE(picker.chosenDate());
    const Date day = parseDate("1983-06-13", DatePattern::day).value();
    picker.setDate(day);
    EXPECT_EQ(picker.chosenDate(), day);
}

TEST(SwitchTest, ATapFlipsItAndSettingFromCodeDoesToo) {
    Switch control;
    EXPECT_FALSE(control.isOn());
    QSignalSpy toggled(&control, &Switch::toggled);
    control.click();
    EXPECT_TRUE(control.isOn());
    control.setOn(false);
    EXPECT_FALSE(control.isOn());
    // One signal comes from the click and one from setOn(false), which here really changes the
    // state.
    EXPECT_EQ(toggled.count(), 2);
}

}  // namespace
