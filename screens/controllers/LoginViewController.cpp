// SPDX-License-Identifier: Apache-2.0
#include "screens/controllers/LoginViewController.h"

#include "model/Credentials.h"
#include "model/FieldLimits.h"
#include "model/StoredSession.h"
#include "screens/controllers/DialogHelper.h"
#include "screens/controllers/SegueSender.h"
#include "screens/controllers/SessionExpiry.h"
#include "screens/controllers/TextLimits.h"
#include "screens/controllers/UserAccountCreationViewController.h"
#include "screens/toolkit/Segue.h"
#include "screens/toolkit/ViewControllerRegistry.h"
#include "services/CenterService.h"
#include "services/CredentialsService.h"

// Signs the manager in and chooses the next screen. loginTapped checks the fields, asks the
// backend, stores the session and then looks up the centre: with none, the account form opens and
// prepare gives it the signed-in credentials, otherwise the main menu opens. enterAs reaches the
// same menu for an account that is already signed in, without another login.
REGISTER_VIEW_CONTROLLER(LoginViewController)

void LoginViewController::viewDidLoad() {
    limitTextFields(
        this, {{usernameField, fieldlimits::email}, {passwordField, fieldlimits::longestPassword}});
    usernameField->clear();
    passwordField->clear();
    // With no stored session both fields stay empty from the clearing above.
    if (CredentialsRef session = StoredSession::read()) {
        usernameField->setText(QString::fromStdString(session->email));
        passwordField->setText(QString::fromStdString(session->password));
    }
    SessionExpiry::returnTo(this);
}

void LoginViewController::touchesBegan() { endEditing(true); }

void LoginViewController::loginTapped() {
    const QString username = usernameField ? usernameField->text() : QString();
    const QString password = passwordField ? passwordField->text() : QString();
    // Only empty input is refused here; a password of blanks goes to the backend as typed.
    if (username.isEmpty() || password.isEmpty()) {
        DialogHelper::displayErrorDialogWithoutAction(
            QStringLiteral("Error"), QStringLiteral("Por favor, revise sus credenciales"),
            QStringLiteral("Cerrar"), this);
        return;
    }
    activityIndicator->startAnimating();
    bool throttled = false;
    // The id is not known yet, so 0 goes in; the answer carries the real one, and an id still 0
    // below counts as a failed login. `throttled` is passed by pointer and picks the alert's text.
    CredentialsRef signedIn = CredentialsService::login(
        Credentials::make(0, username.toStdString(), password.toStdString()), &throttled);
    if (!signedIn || signedIn->idUsuario == 0) {
        activityIndicator->stopAnimating();
        DialogHelper::displayErrorDialogWithoutAction(
            QStringLiteral("Error"),
            throttled ? QStringLiteral("Demasiados intentos. Inténtelo de nuevo en unos minutos.")
                      : QStringLiteral("No se ha podido autenticar en el sistema"),
            QStringLiteral("Cerrar"), this);
        return;
    }
    // Written before the transition: the main menu reads it when it loads.
    StoredSession::write(*signedIn);
    // A manager the backend knows no centre of creates it first, rather than see empty lists.
    const bool withoutCenter = CenterService::getCenter(UserId(signedIn->idUsuario)).notFound();
    activityIndicator->stopAnimating();
    // Only a not-found answer leads to the centre form. A lookup that failed in another way goes
    // on to the main menu, so it cannot make a manager create a second centre.
    if (withoutCenter) {
        SegueSender<Credentials> sender(signedIn);
        performSegue(QStringLiteral("createCenterSegue"), &sender);
        return;
    }
    performSegue(QStringLiteral("mainMenuSegue"), this);
}

// The session must be stored before this call, because the main menu reads it when it loads. The
// fields are filled so that they show this account on the way back.
void LoginViewController::enterAs(const Credentials& signedIn) {
    usernameField->setText(QString::fromStdString(signedIn.email));
    passwordField->setText(QString::fromStdString(signedIn.password));
    performSegue(QStringLiteral("mainMenuSegue"), this);
}

// The main menu segue needs nothing from here, since that screen takes its user from the stored
// session.
void LoginViewController::prepare(Segue& segue, QObject* sender) {
    if (segue.identifier() != QStringLiteral("createCenterSegue")) return;
    auto* account = qobject_cast<UserAccountCreationViewController*>(segue.destination());
    // Both the expected destination and a record are needed; if either is missing, nothing is
    // handed over.
    if (CredentialsRef signedIn = SegueSender<Credentials>::recordOf(sender); account && signedIn)
        account->createCenterFor(signedIn);
}
