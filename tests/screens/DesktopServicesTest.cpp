// SPDX-License-Identifier: Apache-2.0
// The file dialogs the screens open by default: Qt's own, which speaks the application's Spanish
// whatever the desktop's language, in the folder of the file proposed, that file's name filled in.

#include "screens/controllers/DesktopServices.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

namespace {

// Every text the dialog shows on its labels and buttons, and their tips.
QStringList shownTexts(const QFileDialog& dialog) {
    QStringList texts;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->isVisibleTo(&dialog)) texts << label->text();
    }
    for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(&dialog)) continue;
        texts << button->text() << button->toolTip();
    }
    texts.replaceInStrings(QStringLiteral("&"), QString());  // the shortcut marks
    texts.removeAll(QString());
    return texts;
}

TEST(DesktopServicesTest, TheSaveDialogIsQtsOwnInSpanishWithTheFileProposed) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString proposed = QDir(folder.path()).filePath(QStringLiteral("abonados.csv"));
    bool seen = false;
    int tries = 0;
    std::function<void()> look = [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            // The dialog is shown by the loop this runs in; a few turns at most.
            if (++tries < 100) QTimer::singleShot(0, look);
            return;
        }
        seen = true;
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(folder.path()).canonicalPath());
        const auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        EXPECT_TRUE(name && name->text() == "abonados.csv");
        const QStringList texts = shownTexts(*dialog);
        for (const char* spanish :
             {"Guardar", "Cancelar", "Nombre del archivo:", "Tipo de archivo:", "Buscar en:"}) {
            EXPECT_TRUE(texts.contains(QString::fromUtf8(spanish))) << spanish;
        }
        // Qt's own English texts for them, none of which may show.
        for (const char* english :
             {"Save", "Cancel", "Look in:", "File name:", "Files of type:", "Back", "Forward",
              "Parent Directory", "Create New Folder", "List View", "Detail View"}) {
            EXPECT_FALSE(texts.contains(QString::fromUtf8(english))) << english;
        }
        dialog->reject();
    };
    QTimer::singleShot(0, look);
    const QString chosen = DesktopServices::chooseSaveFile(
        nullptr, QStringLiteral("Exportar abonados"), proposed, QStringLiteral("CSV (*.csv)"));
    EXPECT_TRUE(seen);
    EXPECT_TRUE(chosen.isEmpty());
}

}  // namespace
