// SPDX-License-Identifier: Apache-2.0
#pragma once
// The checks of form input, each showing the standard alert over the calling screen when the
// input fails: a required text field must not be blank, an e-mail address must have the usual
// form, and a phone number holds only digits and blanks after an optional leading "+". The
// refused field takes the focus and shows itself refused (ViewController::refuseInput).

#include <QString>

class QLineEdit;
class ViewController;

class FormValidator {
public:
    // True when the field's text is not blank: something beside spaces, tabs and line breaks
    // (fieldlimits::isBlank, the backend's own test; an absent field counts as blank). The text
    // itself is sent as typed. Otherwise shows "El campo <fieldName> es requerido" and returns
    // false.
    static bool validateRequiredTextFieldAndDisplayAlert(QLineEdit* textField,
                                                         const QString& fieldName,
                                                         ViewController* callerController);

    // True when the field's whole text is an e-mail address (isEmailAddress). Otherwise shows
    // the message, "El email introducido no es válido" unless another is given, and returns
    // false.
    static bool validateEmailAddressAndDisplayAlert(
        QLineEdit* textField, ViewController* callerController,
        const QString& message = QStringLiteral("El email introducido no es válido"));

    // True when the field holds a phone number (isPhoneNumber). Otherwise shows "El número de
    // teléfono no es válido" and returns false.
    static bool validatePhoneNumberAndDisplayAlert(QLineEdit* textField,
                                                   ViewController* callerController);

    // The e-mail pattern alone, matched against the whole text, ASCII classes only.
    static bool isEmailAddress(const QString& text);
    // Only ASCII digits and blanks, at least one digit, after at most one leading "+".
    static bool isPhoneNumber(const QString& text);
};
