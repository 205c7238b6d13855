// SPDX-License-Identifier: Apache-2.0
#include "screens/controllers/ClientImportController.h"

#include "screens/controllers/DialogHelper.h"
#include "screens/controllers/LoadFailure.h"
#include "screens/logic/SignedInUser.h"
#include "screens/toolkit/NavigationController.h"
#include "screens/toolkit/ViewControllerRegistry.h"
#include "services/ClientImportService.h"

#include <QComboBox>
#include <QFormLayout>

#include <string_view>

// Matches a file's columns to fields, then sends its rows twice: as a dry run from checkTapped and
// to be stored from importTapped. Both go through send, which converts the shared rows; only
// checkTapped rebuilds them from the file and the match, so the import sends what was last
// checked. matchChanged guards that link by disabling the import button, which showChecked alone
// can enable again.
REGISTER_VIEW_CONTROLLER(ClientImportController)

namespace {

// What the manager reads for each field.
QString fieldLabel(ImportField field) {
    switch (field) {
        case ImportField::nombre: return QStringLiteral("Nombre");
        case ImportField::apellidos: return QStringLiteral("Apellidos");
        case ImportField::email: return QStringLiteral("Email");
        case ImportField::numeroTelefono: return QStringLiteral("Teléfono");
        case ImportField::direccion: return QStringLiteral("Dirección");
        case ImportField::ciudad: return QStringLiteral("Ciudad");
        case ImportField::codigoPostal: return QStringLiteral("Código postal");
        case ImportField::provincia: return QStringLiteral("Provincia");
        case ImportField::pais: return QStringLiteral("País");
        case ImportField::fechaNacimiento: return QStringLiteral("Fecha de nacimiento");
        case ImportField::cuota: return QStringLiteral("Cuota");
        case ImportField::iban: return QStringLiteral("IBAN");
        case ImportField::titular: return QStringLiteral("Titular");
        case ImportField::referencia: return QStringLiteral("Referencia mandato");
        case ImportField::fechaFirma: return QStringLiteral("Fecha firma");
    }
    // Reached only by a value outside the cases. The switch has no default, so compilers that warn
    // about unhandled enumerators can point out a new field without a label.
    return {};
}

// Looks for the field whose importFieldName equals the member; a name that matches none is shown
// as received, so the error line still says where the problem is.
QString memberLabel(std::string_view member) {
    for (const ImportField field : allImportFields) {
        if (importFieldName(field) == member) return fieldLabel(field);
    }
    // A string_view need not end in a null character, so its length is passed along.
    return QString::fromUtf8(member.data(), static_cast<qsizetype>(member.size()));
}

ClientImportRow rowOf(const ImportRow& read) {
    ClientImportRow row;
    // Uses find because the map is const and has no operator[] for that. A member without a value,
    // such as one no column brings in, becomes an empty string.
    const auto value = [&read](const char* member) {
        const auto found = read.values.find(member);
        return found == read.values.end() ? std::string() : found->second;
    };
    // These keys have to equal the names under which the reader stores its values; a mistyped one
    // would still compile and just give an empty field.
    row.nombre = value("nombre");
    row.apellidos = value("apellidos");
    row.email = value("email");
    row.numeroTelefono = value("numeroTelefono");
    row.direccion = value("direccion");
    row.ciudad = value("ciudad");
    row.codigoPostal = value("codigoPostal");
    row.provincia = value("provincia");
    row.pais = value("pais");
    row.fechaNacimiento = value("fechaNacimiento");
    row.cuota = value("cuota");
    row.iban = value("iban");
    row.titular = value("titular");
    row.referencia = value("referencia");
    row.fechaFirma = value("fechaFirma");
    return row;
}

QString errorLine(std::int64_t fila, std::size_t line, std::string_view campo,
                  const std::string& motivo) {
    // Label and reason go in through one arg call, which replaces both markers in a single pass: a
    // "%4" inside the label is not mistaken for the reason's place.
    return QStringLiteral("Fila %1 (línea %2) · %3: %4")
        .arg(fila)
        .arg(line)
        .arg(memberLabel(campo), QString::fromStdString(motivo));
}

}  // namespace

void ClientImportController::viewDidLoad() {
    userId = signedInUserId();
    if (userId) centerId = centerOf(*userId, this);
    // An empty file stands in when none was handed over, so that the code below and checkTapped
    // can dereference it.
    if (!file) file = std::make_shared<ImportFile>();
    // Copied because the file is shared and const, while the manager's choices change the match.
    match = file->match;
    fileLabel->setText(QStringLiteral("%1 filas en el archivo. Cada columna se importa como:")
                           .arg(file->lines.size()));
    auto* form = new QFormLayout(matchForm.get());
    for (std::size_t column = 0; column < file->headers.size(); ++column) {
        // The parent, matchForm, owns the combo box and deletes it.
        auto* choice = new QComboBox(matchForm.get());
        choice->setObjectName(QStringLiteral("match%1").arg(column));
        choice->addItem(QStringLiteral("No importar"));
        for (const ImportField field : allImportFields) choice->addItem(fieldLabel(field));
        // A match shorter than the headers counts as "not imported" for the columns it lacks. The
        // expression yields a temporary, whose life the const reference extends.
        const auto& field = column < match.size() ? match[column] : std::nullopt;
        // Entry 0 is "No importar", so a field of value 0 is entry 1 and one of value 4 is entry
        // 5. This needs allImportFields to list the fields in the order of their enum values,
        // starting at 0.
        choice->setCurrentIndex(field ? static_cast<int>(*field) + 1 : 0);
        const QString header = QString::fromStdString(file->headers[column]);
        choice->setAccessibleName(QStringLiteral("Columna %1").arg(header));
        form->addRow(header, choice);
        // Connected after the index is set, so that filling the form does not call matchChanged,
        // which could index match before it is resized below.
        connect(choice, &QComboBox::currentIndexChanged, this,
                [this, column](int index) { matchChanged(column, index); });
    }
    // Gives match one entry per column, the condition under which matchChanged may index it
    // unchecked.
    match.resize(file->headers.size());
    importButton->setEnabled(false);
}

void ClientImportController::matchChanged(std::size_t column, int choice) {
    // The reverse of the + 1 in viewDidLoad: choice 1 is allImportFields[0]. Both 0 and the -1
    // that Qt reports for no selection mean that the column is left out.
    match[column] = choice > 0
                        ? std::optional(allImportFields[static_cast<std::size_t>(choice - 1)])
                        : std::nullopt;
    // What was checked no longer stands for what would be sent.
    summaryLabel->clear();
    errorsList->clear();
    // The label loses its count too, since that came from the earlier check.
    importButton->setText(QStringLiteral("Importar"));
    importButton->setEnabled(false);
}

QString ClientImportController::summaryText(const ClientImportResult& result) {
    // Only exactly 1 takes the singular, so zero reads "0 nuevos · 0 ya existen".
    return QStringLiteral("%1 %2 · %3 %4 · %5 con errores")
        .arg(result.nuevos)
        .arg(result.nuevos == 1 ? QStringLiteral("nuevo") : QStringLiteral("nuevos"))
        .arg(result.existentes)
        .arg(result.existentes == 1 ? QStringLiteral("ya existe") : QStringLiteral("ya existen"))
        .arg(result.errores);
}

QString ClientImportController::clientsText(std::int64_t count) {
    return QStringLiteral("%1 %2").arg(count).arg(count == 1 ? QStringLiteral("abonado")
                                                             : QStringLiteral("abonados"));
}

Loaded<ClientImportResult> ClientImportController::send(bool simular) {
    ClientImport import;
    import.simular = simular;
    import.filas.reserve(rows.size());
    for (const ImportRow& row : rows) import.filas.push_back(rowOf(row));
    // Without a user or a centre no request is made, and the callers handle this like any other
    // failed result.
    if (!userId || !centerId) return Loaded<ClientImportResult>::failed(0);
    return ClientImportService::importClients(*centerId, *userId, import);
}

void ClientImportController::checkTapped() {
    // showChecked finds rows by their position in this vector and importTapped sends it again, so
    // it has to stay unchanged between a check and its import.
    rows = importRows(*file, match);
    // Exactly largestImportRows rows still pass; one more is refused before anything is sent.
    if (rows.size() > largestImportRows) {
        DialogHelper::displayErrorDialogWithoutAction(
            QStringLiteral("Error"),
            QStringLiteral("El archivo tiene más de %1 filas").arg(largestImportRows),
            QStringLiteral("Cerrar"), this);
        return;
    }
    const auto checked = loadedOrAlert(send(true), this);
    if (checked) showChecked(*checked);
}

void ClientImportController::showChecked(const ClientImportResult& result) {
    summaryLabel->setText(summaryText(result));
    errorsList->clear();
    for (const ClientImportLine& line : result.filas) {
        if (line.resultado != "error") continue;
        // fila counts from 1, so fila 1 is rows[0]. A fila of 0 turns into a huge unsigned index,
        // which the bound test below skips.
        const auto at = static_cast<std::size_t>(line.fila - 1);
        if (at >= rows.size()) continue;
        // What the reader could not convert says more than what the backend made of it.
        if (!rows[at].problems.empty()) {
            // One entry per problem, so a single row may fill several lines and the list may be
            // longer than the count of errors.
            for (const ImportProblem& problem : rows[at].problems) {
                errorsList->addItem(
                    errorLine(line.fila, rows[at].line, problem.field, problem.reason));
            }
        } else {
            errorsList->addItem(errorLine(line.fila, rows[at].line, line.campo, line.motivo));
        }
    }
    importButton->setText(QStringLiteral("Importar ") + clientsText(result.nuevos));
    // Rows at fault do not block the import: 312 new and 3 with errors enable the button, while 0
    // new and 4 existing leave it disabled.
    importButton->setEnabled(result.nuevos > 0);
}

void ClientImportController::importTapped() {
    const SaveKeys::InUse keyed(saveKeys);
    const Loaded<ClientImportResult> stored = send(false);
    // The screen, the match and the rows stay as they are, so the same import can be tried again.
    if (!stored) {
        DialogHelper::displayErrorDialogWithoutAction(
            QStringLiteral("Error"),
            QStringLiteral("No se pudieron importar los abonados. Inténtelo de nuevo más tarde"),
            QStringLiteral("Aceptar"), this);
        return;
    }
    // Fetched before the pop, because this screen leaves the stack there; the message then goes up
    // over the controller that is on top afterwards.
    NavigationController* navigation = navigationController();
    navigation->popViewController(true);
    // The helper used for errors carries the success message as well. Its count comes from the
    // import itself, not from the earlier check.
    DialogHelper::displayErrorDialogWithoutAction(
        QStringLiteral("Abonados importados"),
        (stored->nuevos == 1 ? QStringLiteral("Se ha importado ")
                             : QStringLiteral("Se han importado ")) +
            clientsText(stored->nuevos),
        QStringLiteral("Aceptar"), navigation->topViewController());
}
