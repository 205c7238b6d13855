// SPDX-License-Identifier: Apache-2.0
#pragma once
// Drives the application's screens in a test the way a user would: types into fields, taps
// buttons, bar buttons, table rows, segments and steppers, reads and closes the alert that is up.
// Everything is synchronous: each call returns once the screen has handled the event.
//
// Widgets are found by object name (the outlet names) on the screen the user sees on top. A user
// cannot reach a widget that is hidden, disabled or covered by an alert: asking for one fails the
// test (ADD_FAILURE) and does nothing.

#include "screens/toolkit/AlertController.h"
#include "screens/toolkit/DatePicker.h"
#include "screens/toolkit/IndexPath.h"
#include "screens/toolkit/NavigationBar.h"
#include "screens/toolkit/NavigationController.h"
#include "screens/toolkit/NavigationItem.h"
#include "screens/toolkit/PickerView.h"
#include "screens/toolkit/SegmentedControl.h"
#include "screens/toolkit/Stepper.h"
#include "screens/toolkit/Switch.h"
#include "screens/toolkit/TableView.h"
#include "screens/toolkit/ViewController.h"
#include "screens/toolkit/Window.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <optional>

struct AlertContent {
    QString title;
    QString message;
    QString button;
};

// Whether the alert is the standard one: titled "Error", with this message and closing button.
inline ::testing::AssertionResult isErrorAlert(const std::optional<AlertContent>& alert,
                                               const QString& message, const QString& button) {
    if (!alert) return ::testing::AssertionFailure() << "no alert";
    if (alert->title == "Error" && alert->message == message && alert->button == button)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "alert \"" << alert->title.toStdString() << "\": \"" << alert->message.toStdString()
           << "\" [" << alert->button.toStdString() << "]";
}

class ScreenDriver {
public:
    // Shows the window (offscreen in tests) so that layouts are in place.
    explicit ScreenDriver(Window& window) : window_(window) {
        window_.show();
        QApplication::processEvents();
    }

    // The screen the user sees on top (an alert when one is up).
    ViewController* topScreen() const { return window_.visibleViewController(); }
    template <class T>
    T* topScreenAs() const {
        return qobject_cast<T*>(topScreen());
    }
    // The navigation stack under the presented screens (the window's root).
    NavigationController* navigation() const {
        return qobject_cast<NavigationController*>(window_.rootViewController());
    }
    int navigationDepth() const {
        return navigation() ? static_cast<int>(navigation()->viewControllers().size()) : 0;
    }

    // A widget of the top screen by object name; nullptr (and a failure) when there is none.
    template <class T>
    T* widget(const QString& name) const {
        ViewController* screen = topScreen();
        if (!screen) {
            ADD_FAILURE() << "no screen is shown";
            return nullptr;
        }
        if (qobject_cast<AlertController*>(screen)) {
            ADD_FAILURE() << "an alert covers the screen; looking for " << name.toStdString();
            return nullptr;
        }
        T* found = screen->findChild<T*>(name);
        if (!found) {
            ADD_FAILURE() << screen->metaObject()->className() << " has no "
                          << T::staticMetaObject.className() << " named " << name.toStdString();
        }
        return found;
    }

    // Replaces the field's text as a user would: select all, then type (or delete when empty).
    void type(const QString& fieldName, const QString& text) {
        QWidget* field = widget<QWidget>(fieldName);
        if (!reachable(field, fieldName)) return;
        field->setFocus();
        if (auto* line = qobject_cast<QLineEdit*>(field)) {
            line->selectAll();
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(field)) {
            plain->selectAll();
        } else {
            ADD_FAILURE() << fieldName.toStdString() << " is not a text field";
            return;
        }
        if (text.isEmpty()) QTest::keyClick(field, Qt::Key_Backspace);
        for (int i = 0; i < text.size(); ++i) {
            // One key event per code point, carrying its text, so any character can be typed.
            const int length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            const QString character = text.mid(i, length);
            i += length - 1;
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, character);
            QApplication::sendEvent(field, &press);
            QApplication::sendEvent(field, &release);
        }
    }

    // Presses and releases a key as a user would: it goes to the widget with the focus (the
    // window when none has it) and on to its parents while they leave it.
    void pressKey(Qt::Key key) {
        QWidget* focused = QApplication::focusWidget();
        if (!focused || focused->window() != &window_) focused = window_.focusWidget();
        QTest::keyClick(focused ? focused : &window_, key);
    }

    // The text a field, label or text view shows.
    QString text(const QString& widgetName) const {
        QWidget* found = widget<QWidget>(widgetName);
        if (auto* line = qobject_cast<QLineEdit*>(found)) return line->text();
        if (auto* label = qobject_cast<QLabel*>(found)) return label->text();
        if (auto* plain = qobject_cast<QPlainTextEdit*>(found)) return plain->toPlainText();
        if (found) ADD_FAILURE() << widgetName.toStdString() << " shows no text";
        return {};
    }

    void tap(const QString& buttonName) {
        auto* button = widget<QAbstractButton>(buttonName);
        if (reachable(button, buttonName)) button->click();
    }

    // The navigation bar of the stack the top screen is in.
    QString navigationTitle() const { return bar() ? bar()->titleLabel()->text() : QString(); }
    QString rightBarButtonTitle() const {
        return visibleBarButtonTitle(bar() ? bar()->rightButton() : nullptr);
    }
    QString leftBarButtonTitle() const {
        return visibleBarButtonTitle(bar() ? bar()->leftButton() : nullptr);
    }
    bool backButtonVisible() const { return bar() && bar()->backButton()->isVisibleTo(bar()); }
    void tapRightBarButton() {
        tapBarButton(bar() ? bar()->rightButton() : nullptr, "right bar button");
    }
    void tapLeftBarButton() {
        tapBarButton(bar() ? bar()->leftButton() : nullptr, "left bar button");
    }
    void tapBackButton() { tapBarButton(bar() ? bar()->backButton() : nullptr, "back button"); }

    // Taps a table row with the mouse, after scrolling it into view.
    void tapRow(const QString& tableName, IndexPath indexPath) {
        auto* table = widget<TableView>(tableName);
        if (!reachable(table, tableName)) return;
        table->scrollToRow(indexPath);
        const QRect rect = table->rectForRow(indexPath);
        if (!rect.isValid() || !table->viewport()->rect().contains(rect.center())) {
            ADD_FAILURE() << tableName.toStdString() << " has no visible row " << indexPath.section
                          << "/" << indexPath.row;
            return;
        }
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rect.center());
    }

    void tapSegment(const QString& controlName, int index) {
        auto* control = widget<SegmentedControl>(controlName);
        if (!reachable(control, controlName)) return;
        if (QAbstractButton* segment = control->segmentButton(index)) {
            segment->click();
        } else {
            ADD_FAILURE() << controlName.toStdString() << " has no segment " << index;
        }
    }

    void tapStepper(const QString& stepperName, bool increment) {
        auto* stepper = widget<Stepper>(stepperName);
        if (!reachable(stepper, stepperName)) return;
        QToolButton* button = increment ? stepper->incrementButton() : stepper->decrementButton();
        if (reachable(button, stepperName)) button->click();
    }

    // Taps a picker row with the mouse.
    void selectPickerRow(const QString& pickerName, int row) {
        auto* picker = widget<PickerView>(pickerName);
        if (!reachable(picker, pickerName)) return;
        const QModelIndex index = picker->model()->index(row, 0);
        if (!index.isValid()) {
            ADD_FAILURE() << pickerName.toStdString() << " has no row " << row;
            return;
        }
        picker->scrollTo(index);
        QTest::mouseClick(picker->viewport(), Qt::LeftButton, {},
                          picker->visualRect(index).center());
    }

    void setDate(const QString& pickerName, Date date) {
        auto* picker = widget<DatePicker>(pickerName);
        if (reachable(picker, pickerName)) picker->setDate(date);
    }

    void setSwitch(const QString& switchName, bool on) {
        auto* control = widget<Switch>(switchName);
        if (reachable(control, switchName) && control->isOn() != on) control->click();
    }

    // The alert on top, if one is up.
    std::optional<AlertContent> alert() const {
        auto* alert = qobject_cast<AlertController*>(topScreen());
        if (!alert) return std::nullopt;
        AlertContent content{alert->title(), alert->message(), {}};
        if (!alert->actions().empty()) content.button = alert->actions().front().title;
        return content;
    }
    int alertCount() const {
        int count = 0;
        for (ViewController* screen : window_.presentedViewControllers()) {
            if (qobject_cast<AlertController*>(screen)) ++count;
        }
        return count;
    }
    // Taps the button of the alert on top.
    void closeAlert() {
        auto* alert = qobject_cast<AlertController*>(topScreen());
        if (!alert) {
            ADD_FAILURE() << "no alert is up";
            return;
        }
        if (auto* button = alert->findChild<QPushButton*>(QStringLiteral("alertButton")))
            button->click();
    }

    // The titles of the buttons of the alert on top, in order.
    QStringList alertButtons() const {
        QStringList titles;
        if (auto* alert = qobject_cast<AlertController*>(topScreen())) {
            for (const AlertAction& action : alert->actions()) titles << action.title;
        }
        return titles;
    }
    // Taps the button of that title on the alert on top.
    void tapAlertButton(const QString& title) {
        auto* alert = qobject_cast<AlertController*>(topScreen());
        if (!alert) {
            ADD_FAILURE() << "no alert is up";
            return;
        }
        for (QPushButton* button :
             alert->findChildren<QPushButton*>(QStringLiteral("alertButton"))) {
            if (button->text() == title) {
                button->click();
                return;
            }
        }
        ADD_FAILURE() << "the alert has no button " << title.toStdString();
    }

private:
    NavigationBar* bar() const {
        ViewController* screen = topScreen();
        NavigationController* stack = screen ? screen->navigationController() : nullptr;
        return stack ? stack->navigationBar() : nullptr;
    }

    static QString visibleBarButtonTitle(QPushButton* button) {
        return button && button->isVisibleTo(button->parentWidget()) ? button->text() : QString();
    }

    void tapBarButton(QPushButton* button, const char* what) {
        if (qobject_cast<AlertController*>(topScreen())) {
            ADD_FAILURE() << "an alert covers the " << what;
            return;
        }
        if (!button || !button->isVisibleTo(button->parentWidget()) || !button->isEnabled()) {
            ADD_FAILURE() << "no " << what << " to tap";
            return;
        }
        button->click();
    }

    bool reachable(QWidget* widget, const QString& name) const {
        if (!widget) return false;
        if (!widget->isVisibleTo(&window_) || !widget->isEnabled()) {
            ADD_FAILURE() << name.toStdString() << " is hidden or disabled";
            return false;
        }
        return true;
    }

    Window& window_;
};
