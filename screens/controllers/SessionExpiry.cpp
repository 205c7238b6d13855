// SPDX-License-Identifier: Apache-2.0
#include "screens/controllers/SessionExpiry.h"

#include "model/StoredSession.h"
#include "screens/controllers/DialogHelper.h"
#include "screens/toolkit/NavigationController.h"
#include "screens/toolkit/ViewController.h"
#include "screens/toolkit/Window.h"
#include "services/RequestFrame.h"

#include <QPointer>

namespace {

QPointer<ViewController> loginScreen;
bool reactionQueued = false;

// Closes the screens presented over the window, the top one first.
void closePresented(Window& window) {
    for (QList<ViewController*> presented = window.presentedViewControllers(); !presented.isEmpty();
         presented = window.presentedViewControllers()) {
        ViewController* top = presented.last();
        if (!top->presentingViewController()) return;
        top->dismiss(false);
    }
}

void goBackToLogin() {
    reactionQueued = false;
    // From inside the wait of a later exchange (a nested event loop), wait for it to end: its
    // end queues this again.
    if (RequestFrame::exchangeUnderWay() || !RequestFrame::takeSessionRefusal()) return;
    StoredSession::forgetToken();
    ViewController* login = loginScreen;
    if (!login) return;
    if (auto* window = qobject_cast<Window*>(login->window())) closePresented(*window);
    if (NavigationController* navigation = login->navigationController()) {
        while (navigation->topViewController() != login && navigation->popViewController(false)) {
        }
    }
    DialogHelper::displayErrorDialogWithoutAction(
        QStringLiteral("Error"), QStringLiteral("Su sesión ha caducado. Inicie sesión de nuevo."),
        QStringLiteral("Cerrar"), login);
}

// The frame's observer: runs on the UI thread when an exchange has ended.
void sessionRefused() {
    if (!loginScreen) {
        RequestFrame::takeSessionRefusal();  // nowhere to go back to
        return;
    }
    if (reactionQueued) return;
    reactionQueued = true;
    QMetaObject::invokeMethod(loginScreen.data(), &goBackToLogin, Qt::QueuedConnection);
}

}  // namespace

void SessionExpiry::returnTo(ViewController* login) {
    loginScreen = login;
    reactionQueued = false;
    RequestFrame::takeSessionRefusal();
    RequestFrame::onSessionRefused(sessionRefused);
}
