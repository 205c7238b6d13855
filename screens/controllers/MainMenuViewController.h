// SPDX-License-Identifier: Apache-2.0
#pragma once
// The main menu: who is signed in, and the static cells (from the storyboard) leading to the
// clients, equipment and payments lists. Its close button ("Cerrar") asks "¿Cerrar sesión?";
// confirmed, it signs out (screens/logic/SignOut.h) and returns to the login screen, its fields
// as they were. Escape does nothing here: no key alone ends the session.

#include "screens/toolkit/ViewController.h"

#include <QLabel>

class MainMenuViewController : public ViewController {
    Q_OBJECT

public:
    Outlet<QLabel> usernameLabel{this, "usernameLabel"};

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    bool escapeKeyPressed() override { return true; }

public slots:
    void closeButtonTapped();
};
