// SPDX-License-Identifier: Apache-2.0
#pragma once
// The main menu: who is signed in, and the static cells (from the storyboard) leading to the
// clients, equipment and payments lists. Its close button returns to the login screen without
// signing out.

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
