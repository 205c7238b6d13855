// SPDX-License-Identifier: Apache-2.0
#include "screens/controllers/MandateSection.h"

#include "model/sepa/Iban.h"
#include "screens/controllers/DesktopServices.h"
#include "screens/controllers/DialogHelper.h"
#include "screens/controllers/DocumentsFolder.h"
#include "screens/controllers/FormValidator.h"
#include "screens/controllers/LoadFailure.h"
#include "screens/controllers/MandatePdf.h"
#include "screens/controllers/TextLimits.h"
#include "screens/controllers/WriteFile.h"
#include "screens/logic/CollectionTexts.h"
#include "screens/logic/MandateForm.h"
#include "screens/logic/MandateTexts.h"
#include "services/CenterService.h"
#include "services/CreditorDataService.h"
#include "services/MandateService.h"

#include <chrono>

namespace {
constexpr std::size_t holderLongest = 70;  // the bank file's limit for a name
// The 34 characters make eight full groups and one of two, so the 8 spaces between the 9 groups
// bring the limit to 42. A limit of 34 would leave no room for the spaces show() puts in.
constexpr std::size_t ibanLongest = 42;    // 34 characters in groups of four

QString fromText(const std::string& text) { return QString::fromStdString(text); }
}  // namespace

// The screen is kept as a plain pointer, as the parent of the dialogs, and is not deleted here, so
// it must outlive the section.
MandateSection::MandateSection(ViewController* screen)
    : section(screen, "mandateSection"),
      titular(screen, "mandateTitular"),
      iban(screen, "mandateIban"),
      fechaFirma(screen, "mandateFechaFirma"),
      referencia(screen, "mandateReferencia"),
      estado(screen, "mandateEstado"),
      saveButton(screen, "saveMandateButton"),
      cancelButton(screen, "cancelMandateButton"),
      printButton(screen, "printMandateButton"),
      screen_(screen) {}

void MandateSection::load(const Client& client, UserId user) {
    limitTextFields(screen_, {{titular, holderLongest}, {iban, ibanLongest}});
    client_ = ClientId(client.idAbonado);
    Loaded<Mandate> mandate = MandateService::getMandate(client_, user);
    // Not found is an answer too: the client has no mandate and the form opens for a new one. Any
    // other failure leaves loaded_ false, and hasChanges() and save() then refuse to act on a
    // mandate nobody has seen.
    loaded_ = mandate || mandate.notFound();
    if (mandate) saved = std::move(*mandate);
    if (!loaded_) showLoadFailure(screen_, mandate.status());
    // A new mandate is the client's own account until the manager says otherwise.
    titular->setText(fromText(fullName(client)));
    fechaFirma->setDate(std::chrono::system_clock::now());
    // Comes after the two defaults so that a stored mandate's holder and date overwrite them.
    // Without a stored one, show() leaves both fields as they are.
    show();
}

void MandateSection::hide() { section->setVisible(false); }

void MandateSection::show() {
    const bool active = saved && saved->active();
    if (saved) {
        titular->setText(fromText(saved->titular));
        iban->setText(fromText(sepa::ibanInGroups(saved->iban)));
        fechaFirma->setDate(startOf(saved->fechaFirma));
        referencia->setText(fromText(saved->referencia));
        estado->setText(fromText(mandateStateText(*saved)));
    } else if (loaded_) {
        referencia->setText(QStringLiteral("Se asignará al guardar"));
        estado->setText(QStringLiteral("Sin domiciliar"));
    } else {
        referencia->setText(QString());
        estado->setText(QStringLiteral("No se ha podido cargar la domiciliación"));
    }
    // The outlets hold different widget types, and a braced list in a range-for needs one element
    // type, hence the casts.
    for (QWidget* field : {static_cast<QWidget*>(titular), static_cast<QWidget*>(iban),
                           static_cast<QWidget*>(fechaFirma), static_cast<QWidget*>(saveButton)})
        field->setEnabled(loaded_);
    // One that ended stays as it ended; saving then makes a new one, with a new reference.
    saveButton->setText(saved && !active ? QStringLiteral("Guardar como mandato nuevo")
                                         : QStringLiteral("Guardar domiciliación"));
    // Both act on a mandate in force, so a client without one, or with one that ended, gets
    // neither. confirmCancel() and print() check the same condition again.
    cancelButton->setEnabled(active);
    printButton->setEnabled(active);
}

bool MandateSection::hasChanges() const {
    if (!loaded_) return false;
    const std::string typed = sepa::normalizedIban(iban->text().toStdString());
    // The holder and the date come prefilled for a new mandate, so only the IBAN shows that the
    // user has begun one.
    if (!saved) return !typed.empty();
    // The fields are compared in the form save() would send them: the holder trimmed, the IBAN
    // without the grouping show() adds, the date as a day without its time. Otherwise a mandate
    // just shown could count as edited.
    return titular->text().trimmed().toStdString() != saved->titular || typed != saved->iban ||
           dayOf(fechaFirma->date()) != saved->fechaFirma;
}

// The checks run in order and the first failure ends them, so one alert appears at a time, and the
// check digits are looked at only once both fields are filled in.
bool MandateSection::validate() {
    if (!FormValidator::validateRequiredTextFieldAndDisplayAlert(
            titular, QStringLiteral("Titular de la cuenta"), screen_) ||
        !FormValidator::validateRequiredTextFieldAndDisplayAlert(iban, QStringLiteral("IBAN"),
                                                                 screen_))
        return false;
    if (sepa::isValidIban(sepa::normalizedIban(iban->text().toStdString()))) return true;
    const QString why = QStringLiteral("El IBAN no es válido: revise sus dígitos de control");
    screen_->refuseInput(iban, why);
    tell(QStringLiteral("Error"), why);
    return false;
}

bool MandateSection::save(UserId user) {
    if (!loaded_ || !validate()) return false;
    Mandate mandate;
    mandate.idAbonado = client_.value;
    mandate.titular = titular->text().trimmed().toStdString();
    mandate.iban = sepa::normalizedIban(iban->text().toStdString());
    // An active mandate keeps its reference; an empty one asks the backend for a new one.
    if (saved && saved->active()) mandate.referencia = saved->referencia;
    mandate.fechaFirma = dayOf(fechaFirma->date());
    // It has to be a named variable declared before the request: it then lasts until the method
    // returns, whereas an unnamed one would be gone at the end of this line.
    const SaveKeys::InUse keyed(keys_);
    Loaded<Mandate> stored = MandateService::putMandate(user, mandate);
    if (!stored) {
        tell(QStringLiteral("Error"),
             stored.status() == 400
                 ? QStringLiteral("El servidor no ha aceptado la domiciliación: revise el "
                                  "titular y el IBAN")
                 : QStringLiteral("No se ha podido guardar la domiciliación. Inténtelo de nuevo"));
        return false;
    }
    // Taking the backend's answer rather than what was sent brings in a newly given reference, and
    // makes it what hasChanges() compares with from now on. After a failure saved is untouched, so
    // the edits still count as changes.
    saved = std::move(*stored);
    show();
    return true;
}

// The callback keeps a pointer to this section and a copy of the user, so the section must still
// exist when the dialog is answered.
void MandateSection::confirmCancel(UserId user) {
    if (!saved || !saved->active()) return;
    DialogHelper::displayConfirmationDialog(
        QStringLiteral("¿Anular el mandato %1? No se podrán cargar más recibos con él.")
            .arg(fromText(saved->referencia)),
        QStringLiteral("Anular mandato"), QStringLiteral("Cancelar"), screen_,
        [this, user] { cancel(user); });
}

// Needs saved to hold a mandate, which confirmCancel() has checked before asking.
void MandateSection::cancel(UserId user) {
    const SaveKeys::InUse keyed(keys_);
    if (!MandateService::deleteMandate(client_, user)) {
        tell(QStringLiteral("Error"),
             QStringLiteral("No se ha podido anular el mandato. Inténtelo de nuevo"));
        return;
    }
    // The request only tells whether it succeeded, so the new state is set here, and not before
    // the success is known. show() then redraws the label and the buttons from it.
    saved->estado = "anulado";
    show();
}

// All that comes from the backend is loaded before the file dialog opens, so the user is not asked
// for a path when the form could not be filled in.
void MandateSection::print(UserId user, const Client& client) {
    if (!saved || !saved->active()) return;
    // The PDF is made from saved, not from the fields, so unsaved edits would be missing from the
    // paper the client signs.
    if (hasChanges()) {
        tell(QStringLiteral("Error"),
             QStringLiteral("Guarde la domiciliación antes de imprimir el mandato"));
        return;
    }
    const std::optional<CenterRef> centre = loadedOrAlert(CenterService::getCenter(user), screen_);
    if (!centre) return;
    const Loaded<CreditorData> creditor =
        CreditorDataService::getCreditorData(CenterId((*centre)->idCentro), user);
    if (creditor.notFound()) {
        tell(QStringLiteral("Error"),
             QStringLiteral("El centro no tiene datos de cobro: guárdelos en Cobros, Datos, "
                            "antes de imprimir el mandato"));
        return;
    }
    if (!creditor) {
        showLoadFailure(screen_, creditor.status());
        return;
    }
    const QString path = DesktopServices::chooseSaveFile(
        screen_, QStringLiteral("Guardar mandato"),
        inDocumentsFolder(fromText(mandateFileName(saved->referencia))),
        QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty()) return;
    const QByteArray pdf = mandatePdf(mandateForm(*creditor, **centre, client, *saved));
    // The data is passed as a pointer and a length into pdf, which must therefore stay alive until
    // writeFile() returns.
    if (!writeFile(path, {pdf.constData(), static_cast<std::size_t>(pdf.size())})) {
        tell(QStringLiteral("Error"), QStringLiteral("No se ha podido guardar el archivo"));
        return;
    }
    tell(QStringLiteral("Mandato"), QStringLiteral("Mandato guardado en %1").arg(path));
}

// Carries the success message of print() as well as the errors, whatever the dialog helper's name
// suggests.
void MandateSection::tell(const QString& title, const QString& message) {
    DialogHelper::displayErrorDialogWithoutAction(title, message, QStringLiteral("Cerrar"),
                                                  screen_);
}
