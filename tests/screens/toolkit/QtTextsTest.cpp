// Qt's own texts (a text field's context menu, standard buttons) speak the application's
// Spanish once the application is prepared (Application::prepare, run by the tests' main).

#include <gtest/gtest.h>
#include <QAction>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <memory>

namespace {

TEST(QtTextsTest, ATextFieldsContextMenuAndTheStandardButtonsAreInSpanish) {
    QLineEdit field;
    std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    QStringList texts;
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator()) texts.append(action->text().section(QLatin1Char('\t'), 0, 0));
    }
    EXPECT_EQ(texts, (QStringList{"&Deshacer", "&Rehacer", "Cor&tar", "&Copiar", "&Pegar", "Borrar",
                                  "Seleccionar todo"}));

    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Ok)->text(), "Aceptar");
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), "Cancelar");
}

}  // namespace
