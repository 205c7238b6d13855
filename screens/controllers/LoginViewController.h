// SPDX-License-Identifier: Apache-2.0
#pragma once
// The login screen: signs the manager in against the backend and stores the session. Pre-filled
// from the stored session when it loads; only the login button signs in. A manager without a
// centre goes on to the account form's centre group instead of the main menu.

#include "model/Credentials.h"
#include "screens/toolkit/ActivityIndicator.h"
#include "screens/toolkit/ViewController.h"

#include <QLineEdit>

class LoginViewController : public ViewController {
    Q_OBJECT

public:
    Outlet<QLineEdit> usernameField{this, "usernameField"};
    Outlet<QLineEdit> passwordField{this, "passwordField"};
    Outlet<ActivityIndicator> activityIndicator{this, "activityIndicator"};

    void viewDidLoad() override;
    void touchesBegan() override;
    void prepare(Segue& segue, QObject* sender) override;
    // Shows an account just created and signed in to (its session stored), and opens the main
    // menu for it.
    void enterAs(const Credentials& signedIn);

public slots:
    void loginTapped();
};
