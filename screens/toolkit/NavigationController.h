// SPDX-License-Identifier: Apache-2.0
#pragma once
// A stack of screens under a navigation bar. Pushing shows the new screen on top; popping returns
// to the one below, which runs its viewWillAppear again. A popped screen is deleted.
//
// The keyboard follows: a pushed screen takes the focus into its first control (a form's first
// field), and the screen a pop returns to gets it back where it was when the other was pushed
// over it (the table, on the row that was opened).

#include "screens/toolkit/ViewController.h"

#include <QList>
#include <QPointer>

class NavigationBar;
class QStackedWidget;

class NavigationController : public ViewController {
    Q_OBJECT

public:
    explicit NavigationController(ViewController* rootViewController = nullptr,
                                  QWidget* parent = nullptr);

    // Takes ownership; loads the screen and shows it on top.
    void pushViewController(ViewController* viewController, bool animated);
    // Removes the top screen (never the last one) and returns it (already scheduled for deletion);
    // nullptr when there is nothing to pop.
    ViewController* popViewController(bool animated);

    ViewController* topViewController() const;
    QList<ViewController*> viewControllers() const { return stack_; }
    NavigationBar* navigationBar() const { return bar_; }

    // Forwarded to the screen on top.
    void viewWillAppear(bool animated) override;

protected:
    void loadView() override {}

private:
    void showTop();
    // Whether the window's focus is inside this stack (or nowhere at all).
    bool holdsFocus() const;

    NavigationBar* bar_;
    QStackedWidget* pages_;
    QList<ViewController*> stack_;
    QList<QPointer<QWidget>> focusBefore_;  // per screen below the top: where its focus was
    bool appeared_ = false;
};
