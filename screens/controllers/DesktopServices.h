// SPDX-License-Identifier: Apache-2.0
#pragma once
// What screens ask of the desktop outside their window: a file to save into, chosen in the save
// dialog, and a link handed to the program that opens it (a mailto: link to the mail program).
// Both are replaceable, so that tests see what would be asked without a dialog or a program.

#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

struct DesktopServices {
    // The path chosen, empty when the dialog was cancelled; `fileName` the one proposed, in the
    // folder it names. Default: Qt's own QFileDialog, in Spanish.
    static std::function<QString(QWidget* parent, const QString& title, const QString& fileName,
                                 const QString& filter)>
        chooseSaveFile;
    // The path of the file chosen to open, empty when the dialog was cancelled. Default:
    // Qt's own QFileDialog, in Spanish, in the user's documents folder.
    static std::function<QString(QWidget* parent, const QString& title, const QString& filter)>
        chooseOpenFile;
    // True when a program took the link. Default: QDesktopServices::openUrl.
    static std::function<bool(const QUrl& url)> openUrl;
};
