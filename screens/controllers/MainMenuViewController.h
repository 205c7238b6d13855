// SPDX-License-Identifier: Apache-2.0
#pragma once
// The main menu: who is signed in, and the static cells (from the storyboard) leading to the
// clients, equipment and payments lists. Its close button ("Cerrar", also Escape) signs out
// (screens/logic/SignOut.h) and returns to the login screen, its fields as they were.

#include "screens/toolkit/ViewController.h"

#include <QLabel>

class MainMenuViewController : public ViewController {
    Q_OBJECT

public:
    Outlet<QLabel> usernameLabel{this, "usernameLabel"};

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

public slots:
    void closeButtonTapped();
};
