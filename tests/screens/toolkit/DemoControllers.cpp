// SPDX-License-Identifier: Apache-2.0
#include "tests/screens/toolkit/DemoControllers.h"

#include "screens/toolkit/NavigationController.h"
#include "screens/toolkit/Segue.h"
#include "screens/toolkit/Storyboard.h"
#include "screens/toolkit/ViewControllerRegistry.h"

// Registers the four demo controllers, loads their storyboard and implements their hooks and
// slots, which append a line to one shared log when they are called. A text also travels between
// two of the screens: the first one's prepare copies messageForNext into the second, whose
// viewDidLoad puts it on a label. That works only if prepare runs before the second screen's view
// is loaded, and the logged "loaded=" value lets a test check this order.
REGISTER_VIEW_CONTROLLER(FirstDemoController)
REGISTER_VIEW_CONTROLLER(SecondDemoController)
REGISTER_VIEW_CONTROLLER(MenuDemoController)
REGISTER_VIEW_CONTROLLER(PopupDemoController)

QStringList& eventLog() {
    // There is one list for the whole process, created at the first call. Entries outlive a test,
    // which is why DemoStoryboardTest clears the list in SetUp.
    static QStringList log;
    return log;
}

std::shared_ptr<Storyboard> toolkitStoryboard() {
    return Storyboard::load(QStringLiteral(":/toolkit-tests/Toolkit.storyboard"));
}

void FirstDemoController::viewDidLoad() {
    eventLog().append(QStringLiteral("first.viewDidLoad"));
    if (!picker) return;  // the "mismatched" scene loads this class with another layout
    picker->setDataSource(this);
    picker->setDelegate(this);
}

void FirstDemoController::viewWillAppear(bool) {
    eventLog().append(QStringLiteral("first.viewWillAppear"));
    // The hook runs after the entry is written, so whatever it logs itself comes after
    // "first.viewWillAppear".
    if (whileAppearing) whileAppearing();
}

void FirstDemoController::prepare(Segue& segue, QObject* sender) {
    auto* destination = segue.destination();
    // The view state is formatted as a number, so a destination without its view gives "loaded=0".
    // A null sender gives "sender=none", while a sender without an object name leaves nothing
    // after the equals sign.
    eventLog().append(QStringLiteral("first.prepare %1 %2 loaded=%3 sender=%4")
                          .arg(segue.identifier(), destination->metaObject()->className())
                          .arg(destination->isViewLoaded())
                          .arg(sender ? sender->objectName() : QStringLiteral("none")));
    if (auto* second = qobject_cast<SecondDemoController*>(destination))
        second->message = messageForNext;
}

void FirstDemoController::touchesBegan() {
    eventLog().append(QStringLiteral("first.touchesBegan"));
    endEditing(true);
}

void FirstDemoController::goTapped() { eventLog().append(QStringLiteral("first.goTapped")); }

void FirstDemoController::segmentChanged() {
    eventLog().append(
        QStringLiteral("first.segmentChanged %1").arg(segmentedControl->selectedSegmentIndex()));
}

void FirstDemoController::stepperChanged() {
    eventLog().append(QStringLiteral("first.stepperChanged %1").arg(stepper->value()));
}

void FirstDemoController::editTapped() { eventLog().append(QStringLiteral("first.editTapped")); }

void SecondDemoController::viewDidLoad() {
    eventLog().append(QStringLiteral("second.viewDidLoad"));
    // An empty message leaves the label with the text it already has.
    if (!message.isEmpty()) messageLabel->setText(message);
}

void SecondDemoController::viewWillAppear(bool) {
    eventLog().append(QStringLiteral("second.viewWillAppear"));
}

void SecondDemoController::closeTapped() {
    eventLog().append(QStringLiteral("second.closeTapped"));
    // The pop comes after the log entry, so "second.closeTapped" stands before anything the pop
    // causes to be logged.
    navigationController()->popViewController(true);
}

void MenuDemoController::viewWillAppear(bool) {
    eventLog().append(QStringLiteral("menu.viewWillAppear"));
}

void MenuDemoController::closeTapped() { eventLog().append(QStringLiteral("menu.closeTapped")); }

void PopupDemoController::viewDidLoad() { eventLog().append(QStringLiteral("popup.viewDidLoad")); }

void PopupDemoController::viewWillAppear(bool) {
    eventLog().append(QStringLiteral("popup.viewWillAppear"));
}

void PopupDemoController::doneTapped() {
    eventLog().append(QStringLiteral("popup.doneTapped"));
    dismiss(true);
}
