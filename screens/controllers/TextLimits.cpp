// SPDX-License-Identifier: Apache-2.0
#include "screens/controllers/TextLimits.h"

#include "screens/controllers/DialogHelper.h"
#include "screens/toolkit/ViewController.h"

#include <QLineEdit>

void limitTextFields(ViewController* screen, std::initializer_list<TextLimit> limits) {
    for (const TextLimit& limit : limits) {
        if (!limit.field) continue;
        limit.field->setMaxLength(static_cast<int>(limit.longest));
        // Emitted when a key or a paste would make the text longer than the limit (the paste is
        // cut to it). The field has no validator, so nothing else refuses its input. The screen
        // is the connection's context: the connection ends with it.
        QObject::connect(
            limit.field, &QLineEdit::inputRejected, screen, [screen, longest = limit.longest] {
                DialogHelper::displayErrorDialogWithoutAction(QStringLiteral("Error"),
                                                              textLimitMessage(longest),
                                                              QStringLiteral("Cerrar"), screen);
            });
    }
}

QString textLimitMessage(std::size_t longest) {
    return QStringLiteral("Este campo admite como máximo %1 caracteres")
        .arg(static_cast<qulonglong>(longest));
}
