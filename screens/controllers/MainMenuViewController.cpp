// SPDX-License-Identifier: Apache-2.0
#include "screens/controllers/MainMenuViewController.h"

#include "model/StoredSession.h"
#include "screens/controllers/DialogHelper.h"
#include "screens/logic/SignOut.h"
#include "screens/toolkit/NavigationController.h"
#include "screens/toolkit/NavigationItem.h"
#include "screens/toolkit/ViewControllerRegistry.h"

// Shows the signed-in user's e-mail and makes leaving the menu a confirmed sign-out.
REGISTER_VIEW_CONTROLLER(MainMenuViewController)

void MainMenuViewController::viewDidLoad() {
    // There are three cases: a readable session gives its e-mail, an unreadable one clears the
    // label, and with nothing stored the label keeps the text it had.
    if (CredentialsRef session = StoredSession::readUser()) {
        usernameLabel->setText(QString::fromStdString(session->email));
    } else if (StoredSession::isStored()) {
        usernameLabel->clear();  // something is stored there, but it is no session
    }
}

void MainMenuViewController::viewWillAppear(bool) {
    // Going back would skip the sign-out, so the close button is offered instead.
    navigationItem()->setHidesBackButton(true, true);
}

void MainMenuViewController::closeButtonTapped() {
    DialogHelper::displayConfirmationDialog(QStringLiteral("¿Cerrar sesión?"),
                                            QStringLiteral("Cerrar sesión"),
                                            QStringLiteral("Cancelar"), this, [this] {
                                                // Signs out before the pop, so the session has ended
                                                // by the time the login screen returns.
                                                signOut();
                                                navigationController()->popViewController(true);
                                            });
}
