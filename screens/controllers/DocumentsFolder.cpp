// SPDX-License-Identifier: Apache-2.0
#include "screens/controllers/DocumentsFolder.h"

#include <QDir>
#include <QStandardPaths>

// Only joins the two parts and creates nothing; an absolute `fileName` comes back unchanged.
QString inDocumentsFolder(const QString& fileName) {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
        .filePath(fileName);
}
