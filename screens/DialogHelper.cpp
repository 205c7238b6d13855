/*
 * Puts an alert with a single button over the given screen; without a screen nothing is shown.
 */
#include "screens/DialogHelper.h"

#include "screens/toolkit/AlertController.h"

void DialogHelper::displayErrorDialogWithoutAction(const QString& title, const QString& message,
                                                   const QString& button,
                                                   ViewController* callerController) {
    // Checked before the alert is created, so none is allocated with no screen to present it.
    if (!callerController) return;
    auto* alert = new AlertController(title, message);
    alert->addAction(AlertAction{button, AlertAction::Style::defaultStyle});
    callerController->present(alert, true);
}
