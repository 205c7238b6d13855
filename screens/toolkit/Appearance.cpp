// SPDX-License-Identifier: Apache-2.0
#include "screens/toolkit/Appearance.h"

#include <QApplication>
#include <QFont>
#include <QPalette>

// Gives every screen its look from one place: a window size, a single style sheet, and apply(),
// which puts font, base style and sheet on the QApplication. The sheet finds widgets by class
// name, by object name and by dynamic property, so the code that builds a widget decides its look
// by the names and properties it sets. Renaming a widget class, an object name or a property
// therefore means changing its selector here too; a selector that matches nothing is silently
// ignored.
QSize Appearance::phoneSize() { return {390, 844}; }

// Type selectors match subclasses too, so an alert also falls under the ViewController rule; its
// own rule wins because it names an object. In the same way a bar button with doneStyle matches
// two property conditions and outweighs the plain bar button's single one, which turns its weight
// from 400 to 600.
QString Appearance::styleSheet() {
    // The segmented control and the stepper carry a 2px transparent border at rest, so gaining
    // focus only colours it and nothing shifts. "QScrollArea > QWidget > QWidget" reaches the
    // content widget inside the viewport. The alert's longer version of that selector makes both
    // transparent again; without it a grey block would show on the white card behind the message.
    // A property changed after a widget has been styled needs the widget polished again before its
    // rule takes effect.
    return QStringLiteral(R"(
QWidget { color: #1c1c1e; }
ViewController, QScrollArea, QScrollArea > QWidget > QWidget { background: #f2f2f7; }
QScrollArea { border: none; }

QLabel[role="heading"] { font-size: 20pt; font-weight: 600; color: #1c1c1e; }
QLabel[role="subtitle"] { color: #6d6d72; }
QLabel[role="fieldLabel"] { color: #3a3a3c; font-weight: 600; }
QLabel[role="groupTitle"] { color: #6d6d72; font-weight: 600; text-transform: uppercase; }
QLabel[role="value"] { font-size: 13pt; }

QLineEdit, QPlainTextEdit, QDateTimeEdit {
  background: #ffffff; border: 1px solid #d1d1d6; border-radius: 8px;
  padding: 7px 10px; selection-background-color: #0a84ff;
}
QLineEdit:focus, QPlainTextEdit:focus, QDateTimeEdit:focus { border: 1px solid #0a84ff; }
QLineEdit[invalid="true"] { border: 2px solid #d70015; }
QLineEdit:disabled, QPlainTextEdit:disabled { background: #ececf0; color: #6d6d72; }
QLineEdit:read-only, QDateTimeEdit:read-only { background: #f2f2f7; }
QDateTimeEdit::drop-down { border: none; width: 30px; }
QDateTimeEdit::down-arrow { image: none; width: 0; }

QCalendarWidget QWidget#qt_calendar_navigationbar { background: #f9f9fb; border-bottom: 1px solid #d1d1d6; }
QCalendarWidget QToolButton {
  background: transparent; color: #0a84ff; border: none; border-radius: 6px; padding: 4px 8px;
  font-weight: 600;
}
QCalendarWidget QToolButton:focus { border: 2px solid #0a84ff; }
QCalendarWidget QToolButton::menu-indicator { image: none; width: 0; }
QCalendarWidget QSpinBox { background: #ffffff; border: 1px solid #d1d1d6; border-radius: 6px; }
QCalendarWidget QAbstractItemView {
  background: #ffffff; color: #1c1c1e; outline: none;
  selection-background-color: #0a84ff; selection-color: #ffffff;
}
QCalendarWidget QAbstractItemView:disabled { color: #b0b0b5; }

QPushButton {
  background: #0a84ff; color: white; border: none; border-radius: 10px;
  padding: 10px 18px; font-weight: 600;
}
QPushButton:pressed { background: #0060df; }
QPushButton:disabled { background: #a7c8f0; }
QPushButton[secondary="true"] { background: transparent; color: #0a84ff; }
QPushButton:focus { border: 2px solid #7db9ff; }

NavigationBar QLabel#navigationTitle { font-weight: 600; font-size: 12pt; }
QPushButton[barButton="true"] {
  background: transparent; color: #0a84ff; border: none; padding: 6px 8px; font-weight: 400;
}
QPushButton[barButton="true"][doneStyle="true"] { font-weight: 600; }

SegmentedControl { background: #e3e3e8; border-radius: 9px; border: 2px solid transparent; }
SegmentedControl:focus { border-color: #0a84ff; }
SegmentedControl QPushButton {
  background: transparent; color: #1c1c1e; border: none; border-radius: 7px; padding: 6px 6px; font-weight: 500;
}
SegmentedControl QPushButton:checked { background: #ffffff; border: 1px solid #d1d1d6; font-weight: 600; }

Stepper { border: 2px solid transparent; border-radius: 10px; }
Stepper:focus { border-color: #0a84ff; }
Stepper QToolButton {
  background: #e3e3e8; border: none; font-size: 15pt; color: #1c1c1e;
}
Stepper QToolButton:disabled { color: #b0b0b5; }
Stepper QToolButton#decrementButton { border-top-left-radius: 8px; border-bottom-left-radius: 8px; }
Stepper QToolButton#incrementButton { border-top-right-radius: 8px; border-bottom-right-radius: 8px; margin-left: 1px; }

TableView { background: #f2f2f7; border: none; }
TableView QLabel#emptyTableText { color: #6d6d72; font-size: 12pt; }
PickerView { background: #ffffff; border: 1px solid #d1d1d6; border-radius: 8px; padding: 2px; }
PickerView:focus { border-color: #0a84ff; }
PickerView::item { padding: 4px 10px; border: none; color: #1c1c1e; }
PickerView::item:selected { padding: 4px 10px; border: none; border-radius: 6px; background: #e5f0ff; color: #0a84ff; }
PickerView[rowsWrap="true"]::item, PickerView[rowsWrap="true"]::item:selected { padding: 4px 0px; }

QScrollBar:vertical { background: transparent; width: 6px; margin: 2px; }
QScrollBar::handle:vertical { background: #c7c7cc; border-radius: 3px; min-height: 24px; }
QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }
QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }

QWidget#busyPlate { background: rgba(255, 255, 255, 235); border: 1px solid #d1d1d6; border-radius: 14px; }

AlertController#alert { background: #ffffff; border-radius: 14px; }
AlertController QLabel#alertTitle { font-weight: 600; font-size: 12pt; }
AlertController QLabel#alertMessage { color: #3a3a3c; }
AlertController QScrollArea, AlertController QScrollArea > QWidget > QWidget { background: transparent; }
AlertController QFrame#alertSeparator { background: #d1d1d6; }
AlertController QPushButton#alertButton {
  background: transparent; color: #0a84ff; border-radius: 0; padding: 12px; font-size: 12pt;
}
AlertController QPushButton#alertButton[destructiveStyle="true"] { color: #ff3b30; }
)");
}

void Appearance::apply(QApplication& application) {
    QFont font(QStringLiteral("DejaVu Sans"));
    // The size most text gets. Rules with their own font-size replace it, such as 20pt for
    // headings; the fractional size needs setPointSizeF, as setPointSize takes whole points.
    font.setPointSizeF(10.5);
    application.setFont(font);
    // Fusion draws whatever the sheet leaves unstyled, so those parts do not depend on the
    // desktop's native style.
    application.setStyle(QStringLiteral("Fusion"));
    application.setStyleSheet(styleSheet());
}
