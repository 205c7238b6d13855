// SPDX-License-Identifier: Apache-2.0
#include "screens/controllers/WriteFile.h"

#include "screens/controllers/DialogHelper.h"

#include <QDir>
#include <QSaveFile>

// Replaces a file's contents through QSaveFile, which collects the bytes in a temporary file and
// puts it in place of the target at commit. The export path calls that write first and then shows
// one of two dialogs on the given screen, according to the result.
bool writeFile(const QString& path, std::string_view bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
        static_cast<qint64>(bytes.size())) {
        // A short write must not reach commit(); cancelling leaves an existing target as it was.
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

void exportFile(ViewController* screen, const QString& path, std::string_view bytes) {
    if (!writeFile(path, bytes)) {
        DialogHelper::displayErrorDialogWithoutAction(
            QStringLiteral("Error"), QStringLiteral("No se ha podido guardar el archivo"),
            QStringLiteral("Cerrar"), screen);
        return;
    }
    DialogHelper::displayErrorDialogWithoutAction(
        QStringLiteral("Exportación"),
        QStringLiteral("Exportado a %1").arg(QDir::toNativeSeparators(path)),
        QStringLiteral("Aceptar"), screen);
}
