// SPDX-License-Identifier: Apache-2.0
// Alerts: shown at once without waiting, one at a time per screen, closed by their button.

#include "screens/toolkit/AlertController.h"
#include "screens/toolkit/Storyboard.h"
#include "tests/screens/ScreenDriver.h"
#include "tests/screens/toolkit/DemoControllers.h"
#include "tests/screens/toolkit/DemoStoryboardTest.h"

#include <QScrollArea>
#include <QScrollBar>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;

namespace {

// Puts alerts up from the first demo screen and checks, through the driver and through the alert's
// own widgets, what is shown and what the screen below notices. The fixture gives each test a new
// window with the first scene on top, and makeAlert supplies an alert whose single action is
// "Cerrar". Presenting and closing take effect within the call, so most checks follow directly.
// Tests that expect silence from the screen below empty the shared eventLog() after presenting,
// since the setup has already led to entries in it.
AlertController* makeAlert(const QString& message) {
    auto* alert = new AlertController(QStringLiteral("Error"), message);
    alert->addAction(AlertAction{QStringLiteral("Cerrar")});
    return alert;
}

class AlertTest : public DemoStoryboardTest {};

TEST_F(AlertTest, PresentingReturnsAtOnceWithTheAlertUp) {
    first->present(makeAlert(QStringLiteral("Las passwords no coinciden")), true);
    const auto alert = driver->alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "Error");
    EXPECT_EQ(alert->message, "Las passwords no coinciden");
    EXPECT_EQ(alert->button, "Cerrar");
    EXPECT_EQ(driver->alertCount(), 1);
    // What the user sees is the alert's own text.
    auto* shown = qobject_cast<AlertController*>(driver->topScreen());
    EXPECT_EQ(shown->findChild<QLabel*>("alertMessage")->text(), "Las passwords no coinciden");
    EXPECT_EQ(shown->findChild<QPushButton*>("alertButton")->text(), "Cerrar");
    EXPECT_TRUE(shown->isVisibleTo(&window));
}

TEST_F(AlertTest, AMessageTallerThanTheWindowScrollsToItsLastLineAndTheButtonStaysInView) {
    QStringList lines;
    // The entries are joined with spaces and hold no line breaks, so the height of the message
    // comes from word wrapping and depends on the width it is given.
    for (int i = 1; i <= 120; ++i) lines << QStringLiteral("Apellido%1, Nombre%1;").arg(i);
    first->present(makeAlert(lines.join(QLatin1Char(' '))), true);
    // Pending layout and resize events have to run first, or the geometry read below could be from
    // before the alert was laid out.
    QCoreApplication::processEvents();
    auto* shown = qobject_cast<AlertController*>(driver->topScreen());
    ASSERT_TRUE(shown);
    const QRect inWindow(QPoint(0, 0), window.size());
    // A widget's own position is relative to its parent, so the corner is mapped to window
    // coordinates before it is compared with the window's rectangle.
    const auto rectIn = [&](const QWidget* widget) {
        return QRect(widget->mapTo(&window, QPoint(0, 0)), widget->size());
    };
    EXPECT_TRUE(inWindow.contains(rectIn(shown)));
    auto* button = shown->findChild<QPushButton*>("alertButton");
    EXPECT_TRUE(inWindow.contains(rectIn(button)));

    // The message is taller than the room it has, and what is out of view can be scrolled to.
    auto* message = shown->findChild<QLabel*>("alertMessage");
    const QWidget* room = message->parentWidget();
    // This is a precondition for the scrolling check: if the wrapped text fitted into the room,
    // reaching its end would prove nothing.
    ASSERT_LT(room->height(), message->heightForWidth(room->width()));
    auto* area = shown->findChild<QScrollArea*>();
    ASSERT_TRUE(area);
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    // The point is one pixel on the label's bottom row, in viewport coordinates. With a viewport
    // 200 high and a label 1000 high scrolled by 800, it lies at 999 - 800 = 199, the last row
    // still inside.
    const QRect lastLine(message->mapTo(area->viewport(), QPoint(0, message->height() - 1)),
                         QSize(1, 1));
    EXPECT_TRUE(area->viewport()->rect().contains(lastLine));
    // A label squeezed below the height its text needs would pass the check above with its last
    // lines cut off.
    EXPECT_GE(message->height(), message->heightForWidth(message->width()));
}

// What a label shows of its text: all of it selected, as the user would copy it.
QString shownText(QLabel* label) {
    // QLabel keeps a selection only while its text is selectable, so the flag has to be set before
    // setSelection.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setSelection(0, static_cast<int>(label->text().size()));
    // If the label took its text as markup, the selection would hold the rendered characters,
    // "Ruiz" instead of "<b>Ruiz</b>", and the comparison would fail.
    return label->selectedText();
}

TEST_F(AlertTest, TitleAndMessageAreShownAsWrittenEvenWhenTheyLookLikeMarkup) {
    auto* alert = new AlertController(QStringLiteral("¿Eliminar el equipamiento <h1>Remo</h1>?"),
                                      QStringLiteral("Sin email: <b>Ruiz</b>, <i>Eva</i>"));
    alert->addAction(AlertAction{QStringLiteral("Cerrar")});
    first->present(alert, true);
    auto* shown = qobject_cast<AlertController*>(driver->topScreen());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shownText(shown->findChild<QLabel*>("alertTitle")),
              "¿Eliminar el equipamiento <h1>Remo</h1>?");
    EXPECT_EQ(shownText(shown->findChild<QLabel*>("alertMessage")),
              "Sin email: <b>Ruiz</b>, <i>Eva</i>");
}

TEST_F(AlertTest, ASecondRequestWhileOneIsUpIsDropped) {
    first->present(makeAlert(QStringLiteral("primera")), true);
    first->present(makeAlert(QStringLiteral("segunda")), true);
    EXPECT_EQ(driver->alertCount(), 1);
    EXPECT_EQ(driver->alert()->message, "primera");
    driver->closeAlert();
    // No alert follows the closed one, so the second request was dropped and not queued behind the
    // first.
    EXPECT_FALSE(driver->alert());
    first->present(makeAlert(QStringLiteral("tercera")), true);
    EXPECT_EQ(driver->alert()->message, "tercera");
}

TEST_F(AlertTest, ClosingOnlyClosesTheAlertAndTheScreenDoesNotAppearAgain) {
    first->present(makeAlert(QStringLiteral("primera")), true);
    eventLog().clear();
    driver->closeAlert();
    // A screen that appeared again would have written "first.viewWillAppear" here.
    EXPECT_TRUE(eventLog().isEmpty());
    EXPECT_EQ(driver->topScreen(), first);
    EXPECT_EQ(first->presentedViewController(), nullptr);
    EXPECT_EQ(driver->alertCount(), 0);
}

TEST_F(AlertTest, WhileAnAlertIsUpTheScreenBelowTakesNoPress) {
    first->present(makeAlert(QStringLiteral("primera")), true);
    eventLog().clear();
    // childAt gives the deepest visible child at that point, so a widget outside the first screen
    // means that something else covers it there.
    QWidget* hit = window.childAt(window.width() / 2, 10);
    ASSERT_TRUE(hit);
    EXPECT_FALSE(first->isAncestorOf(hit));
    QTest::mouseClick(hit, Qt::LeftButton);
    EXPECT_TRUE(eventLog().isEmpty());
    EXPECT_TRUE(driver->alert());
}

TEST_F(AlertTest, AModalScreenCanRaiseItsOwnAlert) {
    first->performSegue("modalSegue", first);
    auto* popup = driver->topScreenAs<PopupDemoController>();
    ASSERT_TRUE(popup);
    // The alert is presented by the popup, not by the first screen, so closing it has to uncover
    // the popup.
    popup->present(makeAlert(QStringLiteral("desde la ventana")), true);
    EXPECT_EQ(driver->alert()->message, "desde la ventana");
    driver->closeAlert();
    EXPECT_EQ(driver->topScreen(), popup);
}

}  // namespace
