// SPDX-License-Identifier: Apache-2.0
#include "screens/controllers/FormValidator.h"

#include "model/FieldLimits.h"
#include "screens/controllers/DialogHelper.h"
#include "screens/toolkit/ViewController.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>
#include <QLineEdit>

#include <memory>

namespace {
// Checks form fields and reports a refusal in two places, on the field itself and in an alert. The
// three display methods share one course: a passing field returns true at once, otherwise the
// calling screen, if there is one, refuses the input, the dialog goes up and false comes back. The
// e-mail and phone rules sit in separate predicates that need neither a field nor a screen.
const QString kErrorTitle = QStringLiteral("Error");
const QString kCloseButton = QStringLiteral("Cerrar");

// Compiled once; a RegexPattern is safe to share for creating matchers on one thread.
const icu::RegexPattern* emailPattern() {
    // A pattern that failed to compile stays null for the rest of the run, and isEmailAddress then
    // refuses every text.
    static const std::unique_ptr<icu::RegexPattern> pattern = [] {
        UErrorCode status = U_ZERO_ERROR;
        UParseError parseError;
        std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(
            icu::UnicodeString(u"[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,64}"), 0, parseError,
            status));
        return U_SUCCESS(status) ? std::move(compiled) : nullptr;
    }();
    return pattern.get();
}
}  // namespace

bool FormValidator::validateRequiredTextFieldAndDisplayAlert(QLineEdit* textField,
                                                             const QString& fieldName,
                                                             ViewController* callerController) {
    // An absent field fails the first test and takes the same path as a blank one, so `textField`
    // may be null below.
    if (textField && !fieldlimits::isBlank(textField->text().toStdString())) return true;
    const QString message =
        QStringLiteral("El campo ") + fieldName + QStringLiteral(" es requerido");
    if (callerController) callerController->refuseInput(textField, message);
    DialogHelper::displayErrorDialogWithoutAction(kErrorTitle, message, kCloseButton,
                                                  callerController);
    return false;
}

bool FormValidator::validateEmailAddressAndDisplayAlert(QLineEdit* textField,
                                                        ViewController* callerController,
                                                        const QString& message) {
    if (textField && isEmailAddress(textField->text())) return true;
    if (callerController) callerController->refuseInput(textField, message);
    DialogHelper::displayErrorDialogWithoutAction(kErrorTitle, message, kCloseButton,
                                                  callerController);
    return false;
}

bool FormValidator::validatePhoneNumberAndDisplayAlert(QLineEdit* textField,
                                                       ViewController* callerController) {
    if (textField && isPhoneNumber(textField->text())) return true;
    const QString message = QStringLiteral("El número de teléfono no es válido");
    if (callerController) callerController->refuseInput(textField, message);
    DialogHelper::displayErrorDialogWithoutAction(kErrorTitle, message, kCloseButton,
                                                  callerController);
    return false;
}

// "+34 600 123" passes. "600-123" stops at the hyphen, and "34+6" at the plus, since only a
// leading one is dropped.
bool FormValidator::isPhoneNumber(const QString& text) {
    const QStringView number =
        text.startsWith(QLatin1Char('+')) ? QStringView(text).mid(1) : QStringView(text);
    bool digit = false;
    for (const QChar c : number) {
        // Compared with the ASCII range because QChar::isDigit also accepts the digits of other
        // scripts.
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digit = true;
        } else if (c != QLatin1Char(' ')) {
            return false;
        }
    }
    // False for an empty text, a lone "+" or blanks alone, which get through the loop without a
    // digit.
    return digit;
}

bool FormValidator::isEmailAddress(const QString& text) {
    const icu::RegexPattern* pattern = emailPattern();
    if (!pattern) return false;
    // Both string types hold UTF-16, so the units are taken over unconverted. The matcher refers
    // to `subject` without copying it, so `subject` must outlive it.
    const icu::UnicodeString subject(reinterpret_cast<const UChar*>(text.utf16()),
                                     static_cast<int32_t>(text.size()));
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(pattern->matcher(subject, status));
    if (U_FAILURE(status)) return false;
    // matches() needs the whole text to fit, where find() would accept an address inside a longer
    // text.
    const bool whole = matcher->matches(status);
    return U_SUCCESS(status) && whole;
}
