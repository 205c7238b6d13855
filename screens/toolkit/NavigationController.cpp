// SPDX-License-Identifier: Apache-2.0
#include "screens/toolkit/NavigationController.h"

#include "screens/toolkit/FocusChain.h"
#include "screens/toolkit/NavigationBar.h"
#include "screens/toolkit/NavigationItem.h"

#include <QStackedWidget>
#include <QVBoxLayout>

// Keeps screens in stack_, with the last entry on show in pages_ and its navigation item in bar_.
// Pushing and popping follow the same order: read the focus, change the stack, call showTop(),
// move the focus, then run the top screen's viewWillAppear and call showTop() again. focusBefore_
// must stay one entry shorter than a non-empty stack_: three screens have two entries. Until the
// controller's own viewWillAppear sets appeared_, pushes and pops neither call a screen's
// viewWillAppear nor focus a newly pushed one.
NavigationController::NavigationController(ViewController* rootViewController, QWidget* parent)
    : ViewController(parent), bar_(new NavigationBar(this)), pages_(new QStackedWidget(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar_);
    layout->addWidget(pages_, 1);
    connect(bar_, &NavigationBar::backTapped, this, [this] {
        // The pop is handed to the top screen as a callback, so the back button does not remove
        // the screen by itself.
        if (ViewController* top = topViewController())
            top->leaveDiscardingChanges([this] { popViewController(true); });
    });
    if (rootViewController) pushViewController(rootViewController, false);
}

void NavigationController::pushViewController(ViewController* viewController, bool animated) {
    // A screen may be in the stack only once; a second entry would outlive the deletion of the
    // first.
    if (!viewController || stack_.contains(viewController)) return;
    viewController->navigationController_ = this;
    viewController->loadViewIfNeeded();
    // Read before the page changes, because hiding the page that has the focus makes Qt move it.
    const bool focusHere = holdsFocus();
    // A null entry is stored too when the focus is elsewhere, so that each later pop takes the
    // entry of its own push.
    if (!stack_.isEmpty()) focusBefore_.append(focusHere ? window()->focusWidget() : nullptr);
    stack_.append(viewController);
    pages_->addWidget(viewController);
    showTop();
    // Into the new screen before it appears, so that an alert it shows gives the focus back there.
    if (appeared_ && focusHere) {
        if (QWidget* first = focuschain::firstInScope(viewController)) {
            // With the Tab reason a line edit selects its whole text, as if the user had tabbed
            // into it.
            first->setFocus(Qt::TabFocusReason);
        } else {
            viewController->setFocus(Qt::OtherFocusReason);
        }
    }
    if (appeared_) viewController->viewWillAppear(animated);
    // Reads the top again, as viewWillAppear may have pushed or popped a screen.
    showTop();
}

bool NavigationController::holdsFocus() const {
    const QWidget* focused = window()->focusWidget();
    return !focused || isAncestorOf(focused);
}

ViewController* NavigationController::popViewController(bool animated) {
    if (stack_.size() < 2) return nullptr;
    const bool focusHere = holdsFocus();
    ViewController* popped = stack_.takeLast();
    const QPointer<QWidget> focusBefore = focusBefore_.takeLast();
    pages_->removeWidget(popped);
    popped->hide();
    popped->navigationController_ = nullptr;
    // Deletion waits for the event loop, since this pop may be running inside a call on the popped
    // screen itself. The returned pointer must not be kept.
    popped->deleteLater();
    // The screen below is on show at once; its bar with it, also while its viewWillAppear waits
    // for the backend, so that the bar never offers the popped screen's buttons over it.
    showTop();
    if (focusHere) {
        ViewController* below = stack_.last();
        // The remembered widget may have been deleted, which clears the QPointer, or may no longer
        // take the focus; the first control then stands in.
        if (focusBefore && focuschain::takesTabFocus(focusBefore, window())) {
            focusBefore->setFocus(Qt::OtherFocusReason);
        } else if (QWidget* first = focuschain::firstInScope(below)) {
            first->setFocus(Qt::TabFocusReason);
        }
    }
    if (appeared_) stack_.last()->viewWillAppear(animated);
    showTop();
    return popped;
}

ViewController* NavigationController::topViewController() const {
    return stack_.isEmpty() ? nullptr : stack_.last();
}

void NavigationController::viewWillAppear(bool animated) {
    appeared_ = true;
    if (ViewController* top = topViewController()) top->viewWillAppear(animated);
}

void NavigationController::showTop() {
    ViewController* top = topViewController();
    if (!top) return;
    pages_->setCurrentWidget(top);
    bar_->showItem(top->navigationItem(), stack_.size() > 1);
}
