/*
 * Shows a form that edits an existing client or, when `client` is empty, creates a new one
 * together with its monthly fee. viewDidLoad fetches the user and centre ids and fills the fields;
 * the bar button then leads through validateForm and clientFromForm to updateClient or
 * createClientWithFee. Success pops the screen, while a failure shows a dialog and leaves the form
 * as typed. Both saving methods dereference userId without a test, so they rely on
 * createButtonTapped having checked it.
 */
#include "screens/ClientDetailsController.h"

#include "model/AmountText.h"
#include "model/Receipt.h"
#include "screens/DialogHelper.h"
#include "screens/FeeAmountText.h"
#include "screens/FormValidator.h"
#include "screens/SignedInUser.h"
#include "screens/toolkit/NavigationController.h"
#include "screens/toolkit/NavigationItem.h"
#include "screens/toolkit/ViewControllerRegistry.h"
#include "services/CenterService.h"
#include "services/ClientsService.h"
#include "services/ReceiptsService.h"

REGISTER_VIEW_CONTROLLER(ClientDetailsController)

namespace {
const QString kErrorTitle = QStringLiteral("Error");

QString fromText(const std::string& text) { return QString::fromStdString(text); }
// A missing field reads as empty text. Both conversions go through UTF-8, so accented letters
// survive the way to the form and back.
std::string fieldText(QLineEdit* field) {
    return field ? field->text().toStdString() : std::string();
}
}  // namespace

void ClientDetailsController::viewDidLoad() {
    // Kept for saving too: while it is empty, createButtonTapped sends nothing.
    userId = signedInUserId();
    if (client) {
        nombre->setText(fromText(client->nombre));
        apellidos->setText(fromText(client->apellidos));
        fechaNacimiento->setDate(client->fechaNacimiento);
        direccion->setText(fromText(client->direccion));
        ciudad->setText(fromText(client->ciudad));
        provincia->setText(fromText(client->provincia));
        pais->setText(fromText(client->pais));
        numeroTelefono->setText(fromText(client->numeroTelefono));
        email->setText(fromText(client->email));
        codigoPostal->setText(fromText(client->codigoPostal));
        // Without a session nothing is asked of the backend.
        if (userId) {
            const ReceiptRef fee =
                ReceiptsService::getReceiptForUser(*userId, ClientId(client->idAbonado));
            importeCuota->setText(fromText(amountText(fee->importe)));
        }
    }
    if (userId) centerId = CenterService::getCenter(*userId)->idCentro;
    // The same button serves new and existing clients; createButtonTapped tells them apart by
    // `client`.
    navigationItem()->setRightBarButtonItem(
        BarButtonItem(QStringLiteral("Guardar"), BarButtonItem::Style::plain, this,
                      &ClientDetailsController::createButtonTapped));
}

void ClientDetailsController::touchesBegan() { endEditing(true); }

// The && chain stops at the first text that fails, so the user gets one alert at a time: with the
// name and the phone number both empty, only the name is reported.
bool ClientDetailsController::validateForm() {
    const bool textsValid = FormValidator::validateRequiredTextFieldAndDisplayAlert(
                                nombre, QStringLiteral("Nombre del abonado"), this) &&
                            FormValidator::validateRequiredTextFieldAndDisplayAlert(
                                apellidos, QStringLiteral("Apellidos del abonado"), this) &&
                            FormValidator::validateRequiredTextFieldAndDisplayAlert(
                                numeroTelefono, QStringLiteral("Número de teléfono"), this) &&
                            FormValidator::validateRequiredTextFieldAndDisplayAlert(
                                importeCuota, QStringLiteral("Importe de la cuota"), this);
    // Tested whatever the texts gave; while another alert is up this one is dropped.
    if (!fechaNacimiento) {
        DialogHelper::displayErrorDialogWithoutAction(
            kErrorTitle, QStringLiteral("El campo fecha de nacimiento es requerido"),
            QStringLiteral("Cerrar"), this);
        return false;
    }
    return textsValid;
}

// Builds a new object and leaves `client` untouched, so a failed update does not alter the client
// on display. The ids of the client and its centre are not form fields; the callers set them
// afterwards.
ClientRef ClientDetailsController::clientFromForm() const {
    return std::make_shared<Client>(fieldText(nombre), fieldText(apellidos), fieldText(direccion),
                                    fieldText(ciudad), fieldText(provincia), fieldText(pais),
                                    fieldText(codigoPostal), fieldText(email),
                                    fieldText(numeroTelefono), fechaNacimiento->date());
}

void ClientDetailsController::createButtonTapped() {
    if (!validateForm()) return;
    if (!userId) return;  // no signed-in user to act as: nothing is sent
    ClientRef formClient = clientFromForm();
    // viewDidLoad fills centerId for a signed-in user; 0 is sent when it holds nothing.
    formClient->idCentroDeportivo = centerId.value_or(0);
    if (client) {
        updateClient(formClient);
    } else {
        createClientWithFee(formClient);
    }
}

// Needs both `client` and userId set. The form's copy has no id of its own, so it takes the id of
// the client shown, which ties the update to that client.
void ClientDetailsController::updateClient(const ClientRef& changed) {
    changed->idAbonado = client->idAbonado;
    if (ClientsService::updateClient(changed, *userId)) {
        navigationController()->popViewController(true);
        return;
    }
    DialogHelper::displayErrorDialogWithoutAction(
        kErrorTitle,
        QStringLiteral("No se pudieron actualizar los datos. Intentelo de nuevo mas tarde"),
        QStringLiteral("Aceptar"), this);
}

// The order matters: the amount is read first, then the client is created, and the receipt comes
// last because it needs the client's new id.
void ClientDetailsController::createClientWithFee(const ClientRef& created) {
    // Checked before anything is sent, so that no client is stored without its fee.
    const std::optional<double> amount = readFeeAmount(fieldText(importeCuota));
    if (!amount) {
        DialogHelper::displayErrorDialogWithoutAction(
            kErrorTitle, QStringLiteral("El importe de la cuota introducido no es válido"),
            QStringLiteral("Cerrar"), this);
        return;
    }
    // Stops here on failure, since a receipt would have no client id to refer to.
    if (!ClientsService::createClient(created, *userId)) {
        DialogHelper::displayErrorDialogWithoutAction(
            kErrorTitle,
            QStringLiteral("No se pudo crear el cliente. Intentelo de nuevo mas tarde"),
            QStringLiteral("Aceptar"), this);
        return;
    }
    // createClient has written the backend's id into the client it was given.
    auto fee = std::make_shared<Receipt>(created->idAbonado, *amount, "Mensual");
    if (ReceiptsService::createReceipt(*userId, fee)) {
        navigationController()->popViewController(true);
        return;
    }
    // By now the client is stored, so the message speaks of the fee alone.
    DialogHelper::displayErrorDialogWithoutAction(
        kErrorTitle,
        QStringLiteral("No se pudo crear la cuota del cliente. Intentelo de nuevo mas tarde"),
        QStringLiteral("Aceptar"), this);
}

// Nothing has to be undone: edits live only in the fields until createButtonTapped builds a client
// from them.
void ClientDetailsController::cancelButtonTapped() {
    navigationController()->popViewController(true);
}
