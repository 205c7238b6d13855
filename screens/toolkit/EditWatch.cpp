// SPDX-License-Identifier: Apache-2.0
#include "screens/toolkit/EditWatch.h"

#include "screens/toolkit/DatePicker.h"
#include "screens/toolkit/PickerView.h"
#include "screens/toolkit/Stepper.h"
#include "screens/toolkit/Switch.h"

#include <QCalendarWidget>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace editwatch {

// Connects one callback to the change signals of the inputs found under the screen at the time of
// the call. Where a signal also fires for changes made by code, focus or the document's modified
// flag tells the user's changes apart. The screen is the context of each connection, so they end
// with it; a second call would connect everything again.
void watch(QWidget* screen, const std::function<void()>& edited) {
    for (QLineEdit* field : screen->findChildren<QLineEdit*>()) {
        // The line edit inside a spin box is skipped; a date picker is watched through its own
        // signal below.
        if (qobject_cast<QAbstractSpinBox*>(field->parentWidget()) || field->isClearButtonEnabled())
            continue;
        QObject::connect(field, &QLineEdit::textEdited, screen, edited);
    }
    for (QPlainTextEdit* text : screen->findChildren<QPlainTextEdit*>()) {
        // Setting the text from code leaves the document unmodified.
        QObject::connect(text, &QPlainTextEdit::modificationChanged, screen,
                         [edited](bool changed) {
                             // False means the flag was cleared, as setPlainText does, which is no
                             // edit.
                             if (changed) edited();
                         });
    }
    for (Switch* control : screen->findChildren<Switch*>())
        QObject::connect(control, &Switch::clicked, screen, edited);
    for (Stepper* stepper : screen->findChildren<Stepper*>())
        QObject::connect(stepper, &Stepper::valueChanged, screen, edited);
    // A date or a row changes from code too; the user's change comes while the control has the
    // focus (or its calendar is open).
    for (DatePicker* picker : screen->findChildren<DatePicker*>()) {
        QObject::connect(picker, &QDateTimeEdit::dateTimeChanged, screen, [picker, edited] {
            if (picker->hasFocus() || picker->calendarWidget()->isVisible()) edited();
        });
    }
    for (PickerView* picker : screen->findChildren<PickerView*>()) {
        // The selection model comes with the view's model, so set that before calling watch.
        if (!picker->selectionModel()) continue;
        QObject::connect(picker->selectionModel(), &QItemSelectionModel::currentChanged, screen,
                         [picker, edited] {
                             if (picker->hasFocus()) edited();
                         });
    }
}

}  // namespace editwatch
