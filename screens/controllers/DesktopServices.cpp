// SPDX-License-Identifier: Apache-2.0
#include "screens/controllers/DesktopServices.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QStandardPaths>

std::function<QString(QWidget*, const QString&, const QString&, const QString&)>
    DesktopServices::chooseSaveFile =
        [](QWidget* parent, const QString& title, const QString& fileName, const QString& filter) {
            return QFileDialog::getSaveFileName(parent, title, fileName, filter);
        };

std::function<QString(QWidget*, const QString&, const QString&)> DesktopServices::chooseOpenFile =
    [](QWidget* parent, const QString& title, const QString& filter) {
        return QFileDialog::getOpenFileName(
            parent, title, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
            filter);
    };

std::function<bool(const QUrl&)> DesktopServices::openUrl = [](const QUrl& url) {
    return QDesktopServices::openUrl(url);
};
