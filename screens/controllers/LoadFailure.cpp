// SPDX-License-Identifier: Apache-2.0
#include "screens/controllers/LoadFailure.h"

#include "screens/controllers/DialogHelper.h"
#include "services/CenterService.h"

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

std::optional<CenterId> centerOf(UserId user, ViewController* screen) {
    if (const std::optional<CenterRef> center =
            loadedOrAlert(CenterService::getCenter(user), screen))
        return CenterId((*center)->idCentro);
    return std::nullopt;
}
