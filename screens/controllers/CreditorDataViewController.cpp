// SPDX-License-Identifier: Apache-2.0
#include "screens/controllers/CreditorDataViewController.h"

#include "model/sepa/Bic.h"
#include "model/sepa/CreditorIdentifier.h"
#include "model/sepa/Iban.h"
#include "screens/controllers/DialogHelper.h"
#include "screens/controllers/FormValidator.h"
#include "screens/controllers/LoadFailure.h"
#include "screens/logic/SignedInUser.h"
#include "screens/toolkit/NavigationController.h"
#include "screens/toolkit/NavigationItem.h"
#include "screens/toolkit/ViewControllerRegistry.h"
#include "services/CreditorDataService.h"

// Fills the form once, when the view loads, and sends it back as one record on "Guardar". Loading
// is a chain in which each step needs the one before: the signed-in user, that user's centre, then
// the centre's saved data. `userId` and `centerId` carry the result over to saving, which looks
// the centre up again if it is still unknown. Validation and saving read the codes through the
// same normalisation, so what is checked is what is sent.
REGISTER_VIEW_CONTROLLER(CreditorDataViewController)

namespace {
// Serves the creditor identifier and the BIC as well as the IBAN, so spacing accepted by a check
// cannot reach the backend in another form.
std::string normalized(QLineEdit* field) {
    return sepa::normalizedIban(field->text().toStdString());
}
QString fromText(const std::string& text) { return QString::fromStdString(text); }
}  // namespace

void CreditorDataViewController::viewDidLoad() {
    navigationItem()->setRightBarButtonItem(
        BarButtonItem(QStringLiteral("Guardar"), BarButtonItem::Style::plain, this,
                      &CreditorDataViewController::saveButtonTapped));
    titularField->setMaxLength(70);
    userId = signedInUserId();
    if (!userId) return;
    centerId = centerOf(*userId, this);
    if (!centerId) return;
    const Loaded<CreditorData> saved = CreditorDataService::getCreditorData(*centerId, *userId);
    // "Not found" leaves the fields empty without an alert, as nothing has been saved yet; other
    // failures are shown.
    if (saved) {
        titularField->setText(fromText(saved->titular));
        creditorIdField->setText(fromText(saved->identificadorAcreedor));
        ibanField->setText(fromText(sepa::ibanInGroups(saved->iban)));
        bicField->setText(fromText(saved->bic));
    } else if (!saved.notFound()) {
        showLoadFailure(this, saved.status());
    }
}

bool CreditorDataViewController::validateForm() {
    if (!FormValidator::validateRequiredTextFieldAndDisplayAlert(
            titularField, QStringLiteral("Titular de la cuenta"), this))
        return false;
    // The checks run in field order and stop at the first failure: with both the IBAN and the BIC
    // wrong, only the IBAN is named. The BIC is optional, so an empty one passes, while an empty
    // IBAN still goes through its check.
    QString wrong;
    if (!sepa::isValidCreditorIdentifier(normalized(creditorIdField))) {
        wrong = QStringLiteral(
            "El identificador de acreedor no es válido: revise sus dígitos "
            "de control");
    } else if (!sepa::isValidIban(normalized(ibanField))) {
        wrong = QStringLiteral("El IBAN no es válido: revise sus dígitos de control");
    } else if (const std::string bic = normalized(bicField);
               !bic.empty() && !sepa::isValidBic(bic)) {
        wrong = QStringLiteral("El BIC no es válido: debe tener 8 u 11 letras y cifras");
    }
    if (wrong.isEmpty()) return true;
    DialogHelper::displayErrorDialogWithoutAction(QStringLiteral("Error"), wrong,
                                                  QStringLiteral("Cerrar"), this);
    return false;
}

void CreditorDataViewController::saveButtonTapped() {
    const SaveKeys::InUse keyed(saveKeys);
    if (!validateForm() || !userId) return;
    // The lookup in viewDidLoad may have failed; trying again here lets the user save without
    // reopening the screen.
    if (!centerId) centerId = centerOf(*userId, this);
    if (!centerId) return;
    CreditorData data;
    data.idCentro = centerId->value;
    data.titular = titularField->text().trimmed().toStdString();
    data.identificadorAcreedor = normalized(creditorIdField);
    data.iban = normalized(ibanField);
    data.bic = normalized(bicField);
    // On failure the screen stays open with the typed values. Status 400 means the data was
    // refused, so the message asks for a correction; any other failure suggests another try.
    const Sent sent = CreditorDataService::putCreditorData(*userId, data);
    if (!sent) {
        DialogHelper::displayErrorDialogWithoutAction(
            QStringLiteral("Error"),
            sent.status == 400
                ? QStringLiteral("El servidor no ha aceptado los datos de cobro: revíselos")
                : QStringLiteral("No se han podido guardar los datos de cobro. Inténtelo de "
                                 "nuevo"),
            QStringLiteral("Cerrar"), this);
        return;
    }
    navigationController()->popViewController(true);
}
