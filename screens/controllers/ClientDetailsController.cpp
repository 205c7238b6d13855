// SPDX-License-Identifier: Apache-2.0
#include "screens/controllers/ClientDetailsController.h"

#include "model/FieldLimits.h"
#include "model/Receipt.h"
#include "screens/controllers/DialogHelper.h"
#include "screens/controllers/FormValidator.h"
#include "screens/controllers/LoadFailure.h"
#include "screens/controllers/TextLimits.h"
#include "screens/logic/FeeAmountText.h"
#include "screens/logic/MoneyTexts.h"
#include "screens/logic/SignedInUser.h"
#include "screens/toolkit/NavigationController.h"
#include "screens/toolkit/NavigationItem.h"
#include "screens/toolkit/ViewControllerRegistry.h"
#include "services/ClientsService.h"
#include "services/ReceiptsService.h"

// Shows the client handed over in form fields and turns the fields back into a client when saving.
// viewDidLoad fills the form first and then keeps a text snapshot of it, against which later edits
// are compared. A save passes validateForm, then the amount, mandate and centre checks, and only
// then branches into updateClient or createClientWithFee, which stop at the first write that
// fails. loadedFee and createdClient record what the backend has already taken, so a repeated save
// goes on from there.
REGISTER_VIEW_CONTROLLER(ClientDetailsController)

namespace {
const QString kErrorTitle = QStringLiteral("Error");

QString fromText(const std::string& text) { return QString::fromStdString(text); }
// A missing field reads as empty text instead of being dereferenced.
std::string fieldText(QLineEdit* field) {
    return field ? field->text().toStdString() : std::string();
}
}  // namespace

void ClientDetailsController::viewDidLoad() {
    confirmDiscardingChanges();
    limitTextFields(this, {{nombre, fieldlimits::name},
                           {apellidos, fieldlimits::surnames},
                           {direccion, fieldlimits::address},
                           {ciudad, fieldlimits::place},
                           {provincia, fieldlimits::place},
                           {pais, fieldlimits::place},
                           {numeroTelefono, fieldlimits::phone},
                           {email, fieldlimits::email},
                           {codigoPostal, fieldlimits::postalCode}});
    // Read once here: the fee, the centre, the mandate and the later writes all act under this id,
    // although signedInUserId itself reads the session afresh on every call.
    userId = signedInUserId();
    if (fechaNacimiento) fechaNacimiento->allowNoDate();
    if (client) {
        nombre->setText(fromText(client->nombre));
        apellidos->setText(fromText(client->apellidos));
        // The birth date is optional in the client; without one the picker is left as it is.
        if (client->fechaNacimiento) fechaNacimiento->setDate(*client->fechaNacimiento);
        direccion->setText(fromText(client->direccion));
        ciudad->setText(fromText(client->ciudad));
        provincia->setText(fromText(client->provincia));
        pais->setText(fromText(client->pais));
        numeroTelefono->setText(fromText(client->numeroTelefono));
        email->setText(fromText(client->email));
        codigoPostal->setText(fromText(client->codigoPostal));
        // Without a session nothing is asked of the backend. A client without a fee shows no
        // amount; a fee that could not be loaded shows none either, and the load alert.
        if (userId) {
            const Loaded<ReceiptRef> fee =
                ReceiptsService::getReceiptForUser(*userId, ClientId(client->idAbonado));
            if (fee) {
                // Kept so that updateClient can tell a changed amount from an unchanged one.
                loadedFee = *fee;
                importeCuota->setText(fromText(decimalAmount(loadedFee->importe)));
            } else if (!fee.notFound()) {
                showLoadFailure(this, fee.status());
            }
        }
    }
    lookUpCenter();
    if (client && userId) {
        mandate.load(*client, *userId);
    } else {
        mandate.hide();
    }
    // Taken after the fields and the fee are filled in; taken any earlier, the loaded values
    // themselves would count as edits in saveMandateTapped.
    loadedClientForm = clientFormText();
    navigationItem()->setRightBarButtonItem(
        BarButtonItem(QStringLiteral("Guardar"), BarButtonItem::Style::plain, this,
                      &ClientDetailsController::createButtonTapped));
}

void ClientDetailsController::touchesBegan() { endEditing(true); }

bool ClientDetailsController::validateForm() {
    // The && chain stops at the first required field that is refused, so the later ones are not
    // tested and raise no alert of their own.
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
    // Runs even when a required text was refused; both results are known before the method
    // returns, and the birth date is compared only if both passed.
    const bool phoneValid = FormValidator::validatePhoneNumberAndDisplayAlert(numeroTelefono, this);
    if (!textsValid || !phoneValid) return false;
    const std::optional<Date> born = fechaNacimiento->chosenDate();
    // Both sides are compared as texts cut to the day, so the time of day plays no part: a birth
    // date of today passes. This relies on DatePattern::day giving texts that sort in date order.
    // No chosen date skips the check.
    if (born &&
        formatDate(*born, DatePattern::day) > formatDate(Date::clock::now(), DatePattern::day)) {
        const QString message =
            QStringLiteral("La fecha de nacimiento no puede ser posterior a hoy");
        refuseInput(fechaNacimiento, message);
        DialogHelper::displayErrorDialogWithoutAction(kErrorTitle, message,
                                                      QStringLiteral("Cerrar"), this);
        return false;
    }
    return true;
}

// The client built from the form carries no fee, so the amount's text is appended. The mandate's
// fields are left out, which lets the mandate be saved alone without disturbing this comparison.
std::string ClientDetailsController::clientFormText() const {
    return clientFromForm()->jsonRepresentation() + fieldText(importeCuota);
}

// Builds a new client on each call, so the one handed over by the list is not altered. The ids are
// left to the callers: createButtonTapped sets the centre, updateClient or createClientWithFee the
// client's id.
ClientRef ClientDetailsController::clientFromForm() const {
    // The texts are passed by position and share one type, so a swapped pair would still compile.
    // Postal code, email and phone come here in the reverse of the order in which viewDidLoad
    // fills them.
    return std::make_shared<Client>(fieldText(nombre), fieldText(apellidos), fieldText(direccion),
                                    fieldText(ciudad), fieldText(provincia), fieldText(pais),
                                    fieldText(codigoPostal), fieldText(email),
                                    fieldText(numeroTelefono), fechaNacimiento->chosenDate());
}

// Without a user, or when the lookup gives nothing, centerId stays empty, and that is what makes
// the next save ask again.
void ClientDetailsController::lookUpCenter() {
    if (!userId) return;
    if (const auto center = centerOf(*userId, this)) centerId = center->value;
}

void ClientDetailsController::createButtonTapped() {
    // Lives until the method returns, so it spans every write of this save: client, fee and
    // mandate.
    const SaveKeys::InUse keyed(saveKeys);
    if (!validateForm()) return;
    if (!userId) return;  // no signed-in user to act as: nothing is sent
    // Checked before anything is sent, so that no client is stored without its fee.
    const std::optional<double> amount = readFeeAmount(fieldText(importeCuota));
    if (!amount) {
        DialogHelper::displayErrorDialogWithoutAction(
            kErrorTitle, QStringLiteral("El importe de la cuota introducido no es válido"),
            QStringLiteral("Cerrar"), this);
        return;
    }
    // The mandate's fields are checked before anything is sent too.
    if (client && mandate.hasChanges() && !mandate.validate()) return;
    // A centre lookup that failed is tried again; without a centre nothing is sent.
    if (!centerId) lookUpCenter();
    if (!centerId) return;
    ClientRef formClient = clientFromForm();
    formClient->idCentroDeportivo = *centerId;
    // client stays empty even after a successful create, so a retry in create mode still arrives
    // at createClientWithFee.
    if (client) {
        updateClient(formClient, *amount);
    } else {
        createClientWithFee(formClient, *amount);
    }
}

// Dereferences userId without a test: it is reached only through createButtonTapped, which returns
// early when there is none. A false result tells the caller to make no further write.
bool ClientDetailsController::sendUpdate(const ClientRef& changed) {
    if (ClientsService::updateClient(changed, *userId)) return true;
    DialogHelper::displayErrorDialogWithoutAction(
        kErrorTitle,
        QStringLiteral("No se pudieron actualizar los datos. Intentelo de nuevo mas tarde"),
        QStringLiteral("Aceptar"), this);
    return false;
}

// Needs userId set, as sendUpdate does. After a refusal the callers leave the screen open, so the
// save can be repeated.
bool ClientDetailsController::sendFee(const ReceiptRef& fee) {
    if (ReceiptsService::createReceipt(*userId, fee)) return true;
    DialogHelper::displayErrorDialogWithoutAction(
        kErrorTitle,
        QStringLiteral("No se pudo crear la cuota del cliente. Intentelo de nuevo mas tarde"),
        QStringLiteral("Aceptar"), this);
    return false;
}

// Writes in a fixed order, client, fee, mandate, each only after the one before was taken. A
// failure leaves the earlier writes in place and the screen open; it closes only when all have
// succeeded.
void ClientDetailsController::updateClient(const ClientRef& changed, double amount) {
    // The form's client has no id of its own; this one ties the update to the stored client.
    changed->idAbonado = client->idAbonado;
    if (!sendUpdate(changed)) return;
    // A changed amount is a new fee: the backend replaces the client's fee with it.
    if (!loadedFee || loadedFee->importe != amount) {
        // With 30 loaded, typing 35 sends a new fee and leaving 30 sends none. The loaded fee's
        // period is carried over; "Mensual" is used only when no fee was loaded.
        auto fee = std::make_shared<Receipt>(client->idAbonado, amount,
                                             loadedFee ? loadedFee->periodicidad : "Mensual");
        if (!sendFee(fee)) return;
        // Recorded before the mandate is saved: if that fails, the next "Guardar" with the same
        // amount does not send the fee a second time.
        loadedFee = fee;
    }
    if (mandate.hasChanges() && !mandate.save(*userId)) return;
    navigationController()->popViewController(true);
}

void ClientDetailsController::createClientWithFee(const ClientRef& created, double amount) {
    if (createdClient) {
        // Stored by an earlier "Guardar" whose fee failed: that client is updated, not created
        // again, and only the fee is tried again.
        created->idAbonado = createdClient->idAbonado;
        if (!sendUpdate(created)) return;
    } else if (ClientsService::createClient(created, *userId)) {
        // createClient has written the backend's id into the client it was given.
        createdClient = created;
    } else {
        // createdClient is still empty here, so the next attempt creates the client again instead
        // of updating one.
        DialogHelper::displayErrorDialogWithoutAction(
            kErrorTitle,
            QStringLiteral("No se pudo crear el cliente. Intentelo de nuevo mas tarde"),
            QStringLiteral("Aceptar"), this);
        return;
    }
    // createdClient is set on both paths that lead here, so its id can be used. The screen closes
    // only once the fee is taken too.
    if (sendFee(std::make_shared<Receipt>(createdClient->idAbonado, amount, "Mensual")))
        navigationController()->popViewController(true);
}

void ClientDetailsController::cancelButtonTapped() {
    navigationController()->popViewController(true);
}

// With only the mandate edited, the two form texts are equal and the unsaved mark is cleared; with
// the client's name changed as well they differ and the mark stays.
void ClientDetailsController::saveMandateTapped() {
    if (!userId) return;
    // Saved alone: the form is still edited if the client's part is.
    if (mandate.save(*userId)) setHasUnsavedChanges(clientFormText() != loadedClientForm);
}

void ClientDetailsController::cancelMandateTapped() {
    if (userId) mandate.confirmCancel(*userId);
}

// Passes the client handed over by the list, not one built from the form, so unsaved edits to its
// fields are not in it.
void ClientDetailsController::printMandateTapped() {
    if (userId && client) mandate.print(*userId, *client);
}
