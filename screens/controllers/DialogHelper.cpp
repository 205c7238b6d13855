// SPDX-License-Identifier: Apache-2.0
#include "screens/controllers/DialogHelper.h"

#include "screens/toolkit/AlertController.h"

// Both functions build an alert, add its buttons and present it over the caller, then return at
// once, so code after the call runs while the alert is still up. With a null caller nothing is
// built or shown.
void DialogHelper::displayErrorDialogWithoutAction(const QString& title, const QString& message,
                                                   const QString& button,
                                                   ViewController* callerController) {
    if (!callerController) return;
    auto* alert = new AlertController(title, message);
    alert->addAction(AlertAction{button, AlertAction::Style::defaultStyle});
    callerController->present(alert, true);
}

void DialogHelper::displayConfirmationDialog(const QString& question, const QString& confirmButton,
                                             const QString& cancelButton,
                                             ViewController* callerController,
                                             std::function<void()> confirmed) {
    if (!callerController) return;
    auto* alert = new AlertController(question, QString());
    alert->addAction(AlertAction{cancelButton, AlertAction::Style::cancel});
    // `confirmed` runs after this function has returned, so whatever it captures must still be
    // valid then. The cancel button carries no action.
    alert->addAction(
        AlertAction{confirmButton, AlertAction::Style::destructive, std::move(confirmed)});
    callerController->present(alert, true);
}
