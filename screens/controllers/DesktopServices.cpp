// SPDX-License-Identifier: Apache-2.0
#include "screens/controllers/DesktopServices.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QStandardPaths>

namespace {

// Qt's own dialog, which speaks the application's Spanish (Qt's texts are loaded at start)
// where the desktop's would speak the desktop's language; `start` is a folder, or a file in it
// to be proposed.
QString chooseFile(QWidget* parent, const QString& title, const QString& start,
                   const QString& filter, QFileDialog::AcceptMode mode) {
    QFileDialog dialog(parent, title, start, filter);
    // Set before the other properties, as Qt asks for this option, because it decides which kind
    // of dialog they apply to.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    const bool saving = mode == QFileDialog::AcceptSave;
    // AnyFile accepts a name that does not exist yet, which saving needs; ExistingFile accepts
    // only a single file that is already there.
    dialog.setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Buscar en:"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Nombre del archivo:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Tipo de archivo:"));
    dialog.setLabelText(QFileDialog::Accept,
                        saving ? QStringLiteral("Guardar") : QStringLiteral("Abrir"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Cancelar"));
    // exec() blocks until the dialog closes. An empty string stands for "nothing chosen", and the
    // list is tested before front(), which must not be called on an empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().front();
}

}  // namespace

std::function<QString(QWidget*, const QString&, const QString&, const QString&)>
    DesktopServices::chooseSaveFile =
        [](QWidget* parent, const QString& title, const QString& fileName, const QString& filter) {
            return chooseFile(parent, title, fileName, filter, QFileDialog::AcceptSave);
        };

// The documents folder is looked up at each call, not when this static is initialised.
std::function<QString(QWidget*, const QString&, const QString&)> DesktopServices::chooseOpenFile =
    [](QWidget* parent, const QString& title, const QString& filter) {
        return chooseFile(parent, title,
                          QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                          filter, QFileDialog::AcceptOpen);
    };

// The result is Qt's own: it tells whether the link could be handed over, not what the receiving
// program then did with it.
std::function<bool(const QUrl&)> DesktopServices::openUrl = [](const QUrl& url) {
    return QDesktopServices::openUrl(url);
};
