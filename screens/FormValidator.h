#pragma once
// The two checks of form input, each showing the standard alert over the calling screen when the
// input fails: a required text field must not be empty, and an e-mail address must have the
// usual form.

#include <QString>

class QLineEdit;
class ViewController;

class FormValidator {
public:
    // True when the field's text is not empty (an absent field counts as empty; nothing is
    // trimmed). Otherwise shows "El campo <fieldName> es requerido" and returns false.
    static bool validateRequiredTextFieldAndDisplayAlert(QLineEdit* textField,
                                                         const QString& fieldName,
                                                         ViewController* callerController);

    // True when the field's whole text is an e-mail address (isEmailAddress). Otherwise shows
    // "El email introducido no es válido" and returns false.
    static bool validateEmailAddressAndDisplayAlert(QLineEdit* textField,
                                                    ViewController* callerController);

    // The e-mail pattern alone, matched against the whole text, ASCII classes only.
    static bool isEmailAddress(const QString& text);
};
