// SPDX-License-Identifier: Apache-2.0
// Qt's own texts (a text field's context menu, standard buttons, a date picker's calendar) speak
// the application's Spanish once the application is prepared (Application::prepare, run by the
// tests' main), whatever the desktop's language.

#include "screens/toolkit/DatePicker.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include <memory>

namespace {

TEST(QtTextsTest, ATextFieldsContextMenuAndTheStandardButtonsAreInSpanish) {
    QLineEdit field;
    std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    QStringList texts;
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator()) texts.append(action->text().section(QLatin1Char('\t'), 0, 0));
    }
    EXPECT_EQ(texts, (QStringList{"&Deshacer", "&Rehacer", "Cor&tar", "&Copiar", "&Pegar", "Borrar",
                                  "Seleccionar todo"}));

    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Ok)->text(), "Aceptar");
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), "Cancelar");
}

TEST(QtTextsTest, ADatePickersCalendarNamesMonthsAndDaysInSpanishFromMonday) {
    DatePicker picker;
    picker.setDate(parseDate("2026-12-21", DatePattern::day).value());
    QCalendarWidget* calendar = picker.calendarWidget();
    ASSERT_TRUE(calendar);
    calendar->setCurrentPage(2026, 12);
    const auto* month =
        calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
    ASSERT_TRUE(month);
    EXPECT_EQ(month->text(), "diciembre");
    EXPECT_EQ(calendar->firstDayOfWeek(), Qt::Monday);
    EXPECT_EQ(calendar->locale().dayName(3, QLocale::ShortFormat), "mié");
}

}  // namespace
