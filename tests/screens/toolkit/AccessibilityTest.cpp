// SPDX-License-Identifier: Apache-2.0
// The toolkit's own widgets as a screen reader sees them (through Qt's accessibility interfaces)
// and as the keyboard alone works them: the segmented control, the stepper, the activity
// indicator, the date picker, table views and pickers.

#include "screens/toolkit/ActivityIndicator.h"
#include "screens/toolkit/DatePicker.h"
#include "screens/toolkit/PickerView.h"
#include "screens/toolkit/PickerViewDataSource.h"
#include "screens/toolkit/SegmentedControl.h"
#include "screens/toolkit/Stepper.h"
#include "screens/toolkit/TableView.h"
#include "screens/toolkit/TableViewDataSource.h"
#include "tests/screens/toolkit/AccessibleEventLog.h"

#include <gtest/gtest.h>
#include <QAccessible>
#include <QApplication>
#include <QCalendarWidget>
#include <QKeySequence>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <vector>

namespace {

// Checks the toolkit's widgets from two sides: what their accessibility interfaces report and
// perform, and what key presses do to them. accessible() fetches an interface, recording a failure
// and returning null when there is none. KeyboardFixture starts with the focus in a line edit, so
// one Tab reaches the widget under test, and press() then follows the focus wherever it goes.
// LetterSections and ThreeRows supply fixed rows, against which the tables and pickers are
// compared. A widget has to be shown before any key is pressed.
QAccessibleInterface* accessible(QObject* object) {
    QAccessibleInterface* found = QAccessible::queryAccessibleInterface(object);
    EXPECT_TRUE(found);
    return found;
}

// A shown window holding a line edit (a field to start from) and the widget under test, with
// the focus in the field.
class KeyboardFixture : public ::testing::Test {
protected:
    // The layout makes the widget a child of the window, which then deletes it, so tests create it
    // with new and no parent. Events are processed before the focus is set, to let the window
    // become active. Call it once for each test: a window takes a single layout.
    void show(QWidget* widget) {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(field);
        layout->addWidget(widget);
        window.show();
        window.activateWindow();
        QApplication::processEvents();
        field->setFocus(Qt::OtherFocusReason);
    }
    // Presses the key on the widget with the focus.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // The window remembers which of its children has the focus; when none does, the key goes
        // to the window itself.
        QWidget* focused = window.focusWidget();
        QTest::keyClick(focused ? focused : &window, key, modifiers);
    }

    QWidget window;
    // Owned by the window and built from it, so it must be declared after it.
    QLineEdit* field = new QLineEdit(&window);
};

class SegmentedControlAccessibilityTest : public KeyboardFixture {};

TEST_F(SegmentedControlAccessibilityTest, PageTabsWithTheSelectedOneCheckedAndFocused) {
    auto* control = new SegmentedControl;
    control->setSegments({"Pagados", "Pendientes"});
    show(control);
    QAccessibleInterface* tabs = accessible(control);
    ASSERT_TRUE(tabs);
    EXPECT_EQ(tabs->role(), QAccessible::PageTabList);
    ASSERT_EQ(tabs->childCount(), 2);
    const QStringList names = {"Pagados", "Pendientes"};
    // Nothing has been selected yet, so the first segment is expected to be the chosen one by
    // default.
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        QAccessibleInterface* tab = tabs->child(i);
        ASSERT_TRUE(tab);
        EXPECT_EQ(tab->role(), QAccessible::PageTab);
        EXPECT_EQ(tab->text(QAccessible::Name), names[i]);
        EXPECT_EQ(tab->state().checked, i == 0);
        EXPECT_EQ(tab->state().selected, i == 0);
        EXPECT_FALSE(tab->state().focused);  // the control does not have the focus yet
        // The links must agree both ways: child(i) has index i and names the list as its parent.
        EXPECT_EQ(tabs->indexOfChild(tab), i);
        EXPECT_EQ(tab->parent(), tabs);
    }

    // A single Tab goes from the field to the control as a whole, and the focus is reported on its
    // selected tab.
    press(Qt::Key_Tab);
    ASSERT_TRUE(control->hasFocus());
    EXPECT_TRUE(tabs->child(0)->state().focused);
    EXPECT_EQ(tabs->focusChild(), tabs->child(0));
}

TEST_F(SegmentedControlAccessibilityTest, ArrowsAndThePressActionSelectAsATapDoes) {
    auto* control = new SegmentedControl;
    control->setSegments({"Uno", "Dos", "Tres"});
    show(control);
    // Connected after the set-up, so the count starts from 0 at the first key.
    QSignalSpy changed(control, &SegmentedControl::valueChanged);
    press(Qt::Key_Tab);
    ASSERT_TRUE(control->hasFocus());

    struct Step {
        Qt::Key key;
        int selected;
        int changes;
    };
    // Each step gives the key, the index expected after it and the running total of signals. Left
    // on the first segment and Right on the last change nothing and emit nothing: there is no
    // wrapping round. Home jumps from 2 to 0 and End back to 2, one signal each. The last step
    // leaves index 1 and 5 signals, where the checks below go on.
    const std::vector<Step> steps = {
        {Qt::Key_Left, 0, 0}, {Qt::Key_Right, 1, 1}, {Qt::Key_Down, 2, 2}, {Qt::Key_Right, 2, 2},
        {Qt::Key_Home, 0, 3}, {Qt::Key_End, 2, 4},   {Qt::Key_Up, 1, 5},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(QKeySequence(step.key).toString().toStdString());
        press(step.key);
        EXPECT_EQ(control->selectedSegmentIndex(), step.selected);
        EXPECT_EQ(changed.count(), step.changes);
        EXPECT_TRUE(control->hasFocus());
    }
    QAccessibleInterface* tabs = accessible(control);
    EXPECT_TRUE(tabs->child(1)->state().checked);
    EXPECT_EQ(tabs->focusChild(), tabs->child(1));

    QAccessibleActionInterface* action = tabs->child(2)->actionInterface();
    ASSERT_TRUE(action);
    // The reader's press goes from 1 to 2 and must emit the signal as a key does, which makes the
    // sixth.
    action->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(control->selectedSegmentIndex(), 2);
    EXPECT_EQ(changed.count(), 6);
}

class StepperAccessibilityTest : public KeyboardFixture {};

TEST_F(StepperAccessibilityTest, ASpinBoxWithItsValueBoundsAndStep) {
    auto* stepper = new Stepper;
    stepper->setMinimumValue(1);
    stepper->setMaximumValue(12);
    stepper->setStepValue(1);
    stepper->setValue(11);
    show(stepper);
    QAccessibleInterface* spin = accessible(stepper);
    ASSERT_TRUE(spin);
    EXPECT_EQ(spin->role(), QAccessible::SpinBox);
    // The stepper is one element to a reader, with no parts to walk through.
    EXPECT_EQ(spin->childCount(), 0);
    // The value is a double, yet its text has no decimals.
    EXPECT_EQ(spin->text(QAccessible::Value), "11");
    QAccessibleValueInterface* value = spin->valueInterface();
    ASSERT_TRUE(value);
    EXPECT_EQ(value->currentValue().toDouble(), 11);
    EXPECT_EQ(value->minimumValue().toDouble(), 1);
    EXPECT_EQ(value->maximumValue().toDouble(), 12);
    EXPECT_EQ(value->minimumStepSize().toDouble(), 1);
    EXPECT_TRUE(spin->state().focusable);
}

// The step is left unset here, so the table below also fixes its default of 1.
TEST_F(StepperAccessibilityTest, KeysValuesAndActionsStepAsATapDoesWithinTheBounds) {
    auto* stepper = new Stepper;
    stepper->setMinimumValue(1);
    stepper->setMaximumValue(12);
    stepper->setValue(11);
    show(stepper);
    QSignalSpy changed(stepper, &Stepper::valueChanged);
    press(Qt::Key_Tab);
    ASSERT_TRUE(stepper->hasFocus());
    QAccessibleInterface* spin = accessible(stepper);

    struct Step {
        const char* what;
        std::function<void()> act;
        double value;
        int changes;
    };
    // The steps run in order, each from the value the one before left, and the last column is the
    // running total of signals. Asking for -3 gives the minimum, 1, and counts as a change because
    // the value was 4. Decreasing from 1 then moves nothing, so the total stays at 5.
    const std::vector<Step> steps = {
        {"up", [&] { press(Qt::Key_Up); }, 12, 1},
        {"right at the maximum", [&] { press(Qt::Key_Right); }, 12, 1},
        {"down", [&] { press(Qt::Key_Down); }, 11, 2},
        {"left", [&] { press(Qt::Key_Left); }, 10, 3},
        {"set by the reader", [&] { spin->valueInterface()->setCurrentValue(4.0); }, 4, 4},
        {"set past the minimum", [&] { spin->valueInterface()->setCurrentValue(-3.0); }, 1, 5},
        {"decrease at the minimum",
         [&] { spin->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction()); },
         1, 5},
        {"increase",
         [&] { spin->actionInterface()->doAction(QAccessibleActionInterface::increaseAction()); },
         2, 6},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(stepper->value(), step.value);
        EXPECT_EQ(changed.count(), step.changes);
        // QString::number() writes 12.0 as "12", the form that the reader's text must have too.
        EXPECT_EQ(spin->text(QAccessible::Value), QString::number(step.value));
    }
}

TEST(ActivityIndicatorAccessibilityTest, ANamedBusyIndicatorBusyOnlyWhileItTurns) {
    QWidget window;
    auto* indicator = new ActivityIndicator(&window);
    window.show();
    QAccessibleInterface* busy = accessible(indicator);
    ASSERT_TRUE(busy);
    EXPECT_EQ(busy->role(), QAccessible::ProgressBar);
    EXPECT_EQ(busy->text(QAccessible::Name), "Cargando");
    EXPECT_FALSE(busy->state().busy);
    // Hidden until it is started, even though its window is shown.
    EXPECT_TRUE(busy->state().invisible);
    // The interface fetched earlier is kept: it must report the present state each time it is
    // asked.
    indicator->startAnimating();
    EXPECT_TRUE(busy->state().busy);
    EXPECT_FALSE(busy->state().invisible);
    indicator->stopAnimating();
    EXPECT_FALSE(busy->state().busy);
}

TEST(DatePickerAccessibilityTest, ItsValueAndItsTextAreTheTextItShows) {
    struct Case {
        const char* format;
        QString shown;
    };
    // The same moment in two formats: the time of day is read out only when the format shows it,
    // giving 10 characters in the first case and 16 in the second.
    const std::vector<Case> cases = {
        {"dd/MM/yyyy", "21/12/2026"},
        {"dd/MM/yyyy HH:mm", "21/12/2026 09:30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        QWidget window;
        auto* picker = new DatePicker(&window);
        picker->setDisplayFormat(QString::fromLatin1(c.format));
        picker->setDateTime(QDateTime(QDate(2026, 12, 21), QTime(9, 30)));
        window.show();
        QAccessibleInterface* date = accessible(picker);
        ASSERT_TRUE(date);
        EXPECT_EQ(date->text(QAccessible::Value), c.shown);
        ASSERT_TRUE(date->valueInterface());
        EXPECT_EQ(date->valueInterface()->currentValue().toString(), c.shown);
        QAccessibleTextInterface* text = date->textInterface();
        ASSERT_TRUE(text);
        EXPECT_EQ(text->characterCount(), c.shown.size());
        EXPECT_EQ(text->text(0, text->characterCount()), c.shown);
        // Selecting a section must be visible through the text interface as one selection. In
        // "21/12/2026" the month runs from 3 to 5, the end not included, so mid(3, 2) gives "12".
        picker->setSelectedSection(QDateTimeEdit::MonthSection);
        ASSERT_EQ(text->selectionCount(), 1);
        int start = -1;
        int end = -1;
        text->selection(0, &start, &end);
        EXPECT_EQ(c.shown.mid(start, end - start), "12");
        EXPECT_EQ(date->role(), QAccessible::SpinBox);
        EXPECT_FALSE(date->state().readOnly);
        // Read-only is not the same as disabled: the reader must still be offered the value.
        picker->setReadOnly(true);
        EXPECT_TRUE(date->state().readOnly);
        EXPECT_FALSE(date->state().disabled);
    }
}

TEST(DatePickerAccessibilityTest, EachChangeOfTheShownTextIsAnnounced) {
    QWidget window;
    auto* picker = new DatePicker(&window);
    picker->setDateTime(QDateTime(QDate(2026, 12, 21), QTime(9, 30)));
    window.show();
    // Created after the first date is set, so that the log begins with the changes made below.
    AccessibleEventLog log;
    picker->setDateTime(QDateTime(QDate(2027, 1, 3), QTime(9, 30)));
    picker->setCurrentSection(QDateTimeEdit::DaySection);
    // Steps the section made current above: the day goes from 03 to 04 and the month stays.
    picker->stepBy(1);  // as the up arrow does
    const auto values = log.of(QAccessible::ValueChanged, picker);
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0].value, "03/01/2027");
    EXPECT_EQ(values[1].value, "04/01/2027");
    const auto texts = log.of(QAccessible::TextUpdated, picker);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1].value, "04/01/2027");
    // The count below must stay at 2, or a reader would repeat a date that has not changed.
    picker->setDateTime(picker->dateTime());  // the same date: nothing to tell
    EXPECT_EQ(log.of(QAccessible::ValueChanged, picker).size(), 2u);
}

class DatePickerKeyboardTest : public KeyboardFixture {};

// Each case clicks inside one part of the date and types over it; the other two parts must keep
// their values.
TEST_F(DatePickerKeyboardTest, TypingIntoAnyPartOfTheDateAfterAClickReplacesThatPart) {
    struct Case {
        int caret;  // where the click leaves the caret in "21/12/2026"
        QString typed;
        QDate expected;
    };
    // The positions count the characters of "21/12/2026" from 0: 4 falls between the two digits of
    // the month, and 9 lies just before the final 6.
    const std::vector<Case> cases = {
        {1, "05", QDate(2026, 12, 5)},     // the middle of the day
        {4, "03", QDate(2026, 3, 21)},     // the middle of the month
        {8, "1985", QDate(1985, 12, 21)},  // the middle of the year
        {9, "2030", QDate(2030, 12, 21)},  // before the year's last digit
    };
    auto* picker = new DatePicker;
    show(picker);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caret);
        // Puts the date back for each case, since the case before has changed it.
        picker->setDateTime(QDateTime(QDate(2026, 12, 21), QTime(12, 0)));
        // At the left edge of the character after the caret.
        const QRect character = accessible(picker)->textInterface()->characterRect(c.caret);
        // characterRect() answers in screen coordinates, while the click needs those of the
        // editor. One pixel in from the left edge keeps the click on the character but nearest to
        // the caret position before it.
        const QPoint at =
            picker->editor()->mapFromGlobal(QPoint(character.left() + 1, character.center().y()));
        QTest::mouseClick(picker->editor(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::keyClicks(picker, c.typed);
        EXPECT_EQ(picker->dateTime().date(), c.expected);
    }
}

TEST_F(DatePickerKeyboardTest, ACalendarButtonOpensTheMonthInTheApplicationsLook) {
    auto* picker = new DatePicker;
    // Set before the window is shown, so the layout gives the picker this width from the start.
    picker->setMinimumWidth(200);
    show(picker);
    picker->setDateTime(QDateTime(QDate(2026, 12, 21), QTime(12, 0)));
    const QRect button = picker->calendarButtonRect();
    ASSERT_GE(button.width(), 16);
    ASSERT_TRUE(picker->rect().contains(button));
    // The button shows its calendar sheet in the application's blue.
    const QImage drawn = picker->grab().toImage();
    int tinted = 0;
    for (int y = button.top(); y <= button.bottom(); ++y) {
        for (int x = button.left(); x <= button.right(); ++x) {
            // The grabbed image has more pixels than the widget on a dense display, so positions
            // are scaled: at twice the density, x = 180 in a picker 200 wide reads column 360.
            const QColor pixel = drawn.pixelColor(x * drawn.width() / picker->width(),
                                                  y * drawn.height() / picker->height());
            // The application's blue, 0x0a84ff, has red 10 and blue 255 and passes; white fails on
            // its red. The limits leave room for softened edges.
            if (pixel.blue() > 200 && pixel.red() < 80) ++tinted;
        }
    }
    // More than a handful, so that a few stray pixels do not pass for the drawing.
    EXPECT_GT(tinted, 10);

    QCalendarWidget* calendar = picker->calendarWidget();
    QTest::mouseClick(picker, Qt::LeftButton, Qt::NoModifier, button.center());
    EXPECT_TRUE(calendar->isVisible());
    EXPECT_EQ(calendar->selectedDate(), QDate(2026, 12, 21));
    EXPECT_EQ(calendar->firstDayOfWeek(), Qt::Monday);
    auto* days = calendar->findChild<QAbstractItemView*>();
    ASSERT_TRUE(days);
    // The style is applied to a widget when it is polished; this makes sure that has happened
    // before its palette is read.
    days->ensurePolished();
    EXPECT_EQ(days->palette().color(QPalette::Highlight), QColor(0x0a, 0x84, 0xff));
    // Escape closes the calendar without a date being picked.
    QTest::keyClick(calendar, Qt::Key_Escape);
    EXPECT_FALSE(calendar->isVisible());
}

// Two sections of clients under their letters, every cell with a subtitle.
class LetterSections : public TableViewDataSource, public TableViewDelegate {
public:
    // The rows opened, in order and with repeats, whether by key or by the accessible action.
    std::vector<IndexPath> opened;

    int numberOfSections(TableView&) override { return 2; }
    int numberOfRowsInSection(TableView&, int section) override { return section == 0 ? 2 : 1; }
    QString titleForHeaderInSection(TableView&, int section) override {
        return section == 0 ? QStringLiteral("G") : QStringLiteral("R");
    }
    TableViewCell* cellForRowAt(TableView& table, const IndexPath& at) override {
        // A reused cell may still carry the texts of another row, so both labels are set each
        // time.
        TableViewCell* cell = table.dequeueReusableCell(QStringLiteral("clientCell"));
        static const QStringList names = {"García López, Lucía", "Gómez Sanz, Ana", "Ruiz, Eva"};
        // Place in the flat list of names: rows 0 and 1 of the first section are 0 and 1, and the
        // single row of the second is 2.
        const int n = at.section == 0 ? at.row : 2;
        cell->textLabel()->setText(names[n]);
        // The number tells the rows apart: n = 2 gives "62 000 000".
        cell->detailTextLabel()->setText(QStringLiteral("6%1 000 000").arg(n));
        return cell;
    }
    void didSelectRowAt(TableView&, const IndexPath& at) override { opened.push_back(at); }
};

class TableViewAccessibilityTest : public KeyboardFixture {
protected:
    // The source and the delegate are in place before reloadData(), which asks them for the rows,
    // and the table is complete before it is shown.
    void SetUp() override {
        table = new TableView;
        table->setDataSource(&sections);
        table->setDelegate(&sections);
        table->reloadData();
        table->setMinimumHeight(400);
        show(table);
    }
    LetterSections sections;
    TableView* table = nullptr;
};

TEST_F(TableViewAccessibilityTest, RowsCarryTheirTextsAndHeadersAreHeadings) {
    QAccessibleInterface* list = accessible(table);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->role(), QAccessible::List);
    // Headers and cells form one flat list: G, its two clients, R and its one client.
    ASSERT_EQ(list->childCount(), 5);
    struct Row {
        QAccessible::Role role;
        QString name;
        QString description;
    };
    const std::vector<Row> rows = {
        {QAccessible::Heading, "G", ""},
        {QAccessible::ListItem, "García López, Lucía", "60 000 000"},
        {QAccessible::ListItem, "Gómez Sanz, Ana", "61 000 000"},
        {QAccessible::Heading, "R", ""},
        {QAccessible::ListItem, "Ruiz, Eva", "62 000 000"},
    };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        QAccessibleInterface* row = list->child(i);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->role(), rows[i].role);
        EXPECT_EQ(row->text(QAccessible::Name), rows[i].name);
        EXPECT_EQ(row->text(QAccessible::Description), rows[i].description);
        EXPECT_EQ(row->parent(), list);
        EXPECT_EQ(list->indexOfChild(row), i);
        EXPECT_FALSE(row->state().focused);
        // A header can be read but neither focused nor pressed; a cell offers both.
        EXPECT_EQ(row->state().focusable, rows[i].role == QAccessible::ListItem);
        EXPECT_EQ(static_cast<bool>(row->actionInterface()), rows[i].role == QAccessible::ListItem);
    }
    // Looking up the centre of a row's rectangle must give back that row, so rect() and childAt()
    // have to use the same coordinates.
    EXPECT_EQ(
        list->childAt(list->child(2)->rect().center().x(), list->child(2)->rect().center().y()),
        list->child(2));

    // Child 4 of the flat list is row 0 of section 1; the press must reach the delegate with that
    // path and not with the flat index.
    list->child(4)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_EQ(sections.opened.size(), 1u);
    EXPECT_EQ(sections.opened[0].section, 1);
    EXPECT_EQ(sections.opened[0].row, 0);
}

TEST_F(TableViewAccessibilityTest, TabEntersArrowsPassOverHeadersAndReturnOpensTheRow) {
    press(Qt::Key_Tab);
    ASSERT_TRUE(table->hasFocus());
    QAccessibleInterface* list = accessible(table);
    // The first cell is current, not the header above it.
    EXPECT_EQ(list->focusChild(), list->child(1));
    EXPECT_TRUE(list->child(1)->state().focused);

    // The first press goes to Gómez (child 2), the second passes child 3, the header, and lands on
    // Ruiz (child 4).
    press(Qt::Key_Down);
    press(Qt::Key_Down);  // over the header "R"
    EXPECT_EQ(list->focusChild(), list->child(4));
    press(Qt::Key_Down);  // the last row stays
    EXPECT_EQ(list->focusChild(), list->child(4));
    // Return opens Ruiz at {1, 0}; Up goes back over the header to Gómez, and Enter opens her at
    // {0, 1}. Both keys must open a row.
    press(Qt::Key_Return);
    press(Qt::Key_Up);
    press(Qt::Key_Enter);
    ASSERT_EQ(sections.opened.size(), 2u);
    EXPECT_EQ(sections.opened[0].section, 1);
    EXPECT_EQ(sections.opened[0].row, 0);
    EXPECT_EQ(sections.opened[1].section, 0);
    EXPECT_EQ(sections.opened[1].row, 1);

    // Tab leaves the table for the next stop (the field), and its row is no longer focused.
    press(Qt::Key_Tab);
    EXPECT_TRUE(field->hasFocus());
    EXPECT_FALSE(list->child(2)->state().focused);
    // Without the focus, the table reports no focused child, though it had a current row a moment
    // before.
    EXPECT_EQ(list->focusChild(), nullptr);
}

TEST_F(TableViewAccessibilityTest, AReloadForgetsTheRowsReadBefore) {
    QAccessibleInterface* list = accessible(table);
    ASSERT_EQ(list->childCount(), 5);
    // The id is kept and not the pointer: the reload destroys the row's interface, so a pointer
    // would dangle, while looking up an old id simply finds nothing.
    const QAccessible::Id before = QAccessible::uniqueId(list->child(4));
    table->reloadData();
    EXPECT_FALSE(QAccessible::accessibleInterface(before));
    // Asking again after the reload must build a new interface for the same row.
    ASSERT_TRUE(list->child(4));
    EXPECT_EQ(list->child(4)->text(QAccessible::Name), "Ruiz, Eva");
}

// One component with three fixed titles; the row has to be 0 to 2, as it indexes the list
// directly.
class ThreeRows : public PickerViewDataSource, public PickerViewDelegate {
public:
    int numberOfComponents(PickerView&) override { return 1; }
    int numberOfRowsInComponent(PickerView&, int) override { return 3; }
    QString titleForRow(PickerView&, int row, int) override {
        return QStringList{"García López, Lucía", "Gómez Sanz, Ana", "Ruiz, Eva"}[row];
    }
};

class PickerViewAccessibilityTest : public KeyboardFixture {};

TEST_F(PickerViewAccessibilityTest, AListWhoseRowHasTheFocusOnlyWhileThePickerHasIt) {
    ThreeRows rows;
    auto* picker = new PickerView;
    picker->setDataSource(&rows);
    picker->setDelegate(&rows);
    // Selected before the picker is shown, so the test starts with a selection but no focus.
    picker->selectRow(0, 0, false);
    show(picker);
    QAccessibleInterface* list = accessible(picker);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->role(), QAccessible::List);
    ASSERT_EQ(list->childCount(), 3);
    EXPECT_EQ(list->child(2)->role(), QAccessible::ListItem);
    EXPECT_EQ(list->child(2)->text(QAccessible::Name), "Ruiz, Eva");
    EXPECT_TRUE(list->child(0)->state().selected);
    EXPECT_FALSE(list->child(0)->state().focused);  // selected, but the picker has no focus

    press(Qt::Key_Tab);
    ASSERT_TRUE(picker->hasFocus());
    // Down moves the selection from row 0 to row 1, and the reported focus goes with it.
    press(Qt::Key_Down);
    EXPECT_EQ(picker->selectedRowInComponent(0), 1);
    EXPECT_TRUE(list->child(1)->state().selected);
    EXPECT_TRUE(list->child(1)->state().focused);
    EXPECT_FALSE(list->child(0)->state().selected);

    // Leaving takes the focus off the row but keeps it selected: the two states must not be tied
    // together.
    press(Qt::Key_Tab, Qt::ShiftModifier);  // back to the field
    EXPECT_TRUE(field->hasFocus());
    EXPECT_FALSE(list->child(1)->state().focused);
    EXPECT_TRUE(list->child(1)->state().selected);
    press(Qt::Key_Tab);  // and Tab comes back to the picker
    EXPECT_TRUE(picker->hasFocus());
}

}  // namespace
