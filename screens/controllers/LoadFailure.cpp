// SPDX-License-Identifier: Apache-2.0
#include "screens/controllers/LoadFailure.h"

#include "screens/controllers/DialogHelper.h"
#include "screens/toolkit/TableView.h"
#include "services/CenterService.h"

#include <QBoxLayout>
#include <QPushButton>

// Turns a failed load into what the user sees: an alert and, for a list, a text with a retry
// button. loadedOrAlert passes the failed load's status here, while showListLoad is told only
// whether the load succeeded and keeps its button on the table between calls. centerOf applies the
// same alert to the centre lookup.
void showLoadFailure(ViewController* screen, int status) {
    if (status == 401) return;
    DialogHelper::displayErrorDialogWithoutAction(
        QStringLiteral("Error"),
        QStringLiteral("No se han podido cargar los datos del servidor. Inténtelo de nuevo."),
        QStringLiteral("Cerrar"), screen);
}

QString loadFailureListText() {
    return QStringLiteral("No se han podido cargar los datos del servidor.");
}

void showListLoad(TableView* table, bool loaded, const QString& emptyText,
                  std::function<void()> retry) {
    table->setEmptyText(loaded ? emptyText : loadFailureListText());
    const QString name = QStringLiteral("retryButton");
    // Found again by its name among the viewport's own children, so repeated failures reuse one
    // button.
    auto* button = table->viewport()->findChild<QPushButton*>(name, Qt::FindDirectChildrenOnly);
    // A table whose loads have all succeeded never gets a button.
    if (!button && loaded) return;
    if (!button) {
        button = new QPushButton(QStringLiteral("Reintentar"), table->viewport());
        button->setObjectName(name);
        button->setAccessibleName(QStringLiteral("Reintentar"));
        if (auto* layout = qobject_cast<QBoxLayout*>(table->viewport()->layout())) {
            layout->addWidget(button, 0, Qt::AlignHCenter | Qt::AlignTop);
            layout->addStretch();
        }
    }
    // Drops the previous retry first; otherwise a click after two failures would run the load
    // twice.
    button->disconnect();
    if (!loaded) {
        // The load it runs comes back here and replaces this very connection: it runs a copy.
        QObject::connect(button, &QPushButton::clicked, table, [retry = std::move(retry)] {
            const std::function<void()> load = retry;
            load();
        });
    }
    button->setVisible(!loaded);
}

std::optional<CenterId> centerOf(UserId user, ViewController* screen) {
    if (const std::optional<CenterRef> center =
            loadedOrAlert(CenterService::getCenter(user), screen))
        return CenterId((*center)->idCentro);
    return std::nullopt;
}
