// SPDX-License-Identifier: Apache-2.0
#pragma once
// An alert: a title, a message and its buttons, shown as a card over the screen that presents it.
// Each button closes the alert, then runs its handler if it has one. Presenting does not wait
// for the user.
//
// With the keyboard an alert is a dialog: the focus moves to its default button (the last one
// not in the cancel style; in an alert with a destructive button, the cancelling one, so that
// nothing is destroyed by a key pressed without reading), Tab goes round its buttons only, Return
// presses the default button and Escape the cancelling one (the one in the cancel style, or the
// only button there is); once closed, the focus is back where it was. A screen reader sees an alert
// named by its title and described by its message.

#include "screens/toolkit/ViewController.h"

#include <QString>

#include <functional>
#include <vector>

class QPushButton;

struct AlertAction {
    enum class Style { defaultStyle, cancel, destructive };
    QString title;
    Style style = Style::defaultStyle;
    // Runs once the alert is closed: the presenting screen may present again.
    std::function<void()> handler = {};
};

class AlertController : public ViewController {
    Q_OBJECT

public:
    AlertController(QString title, QString message);

    void addAction(AlertAction action);

    const QString& title() const { return title_; }
    const QString& message() const { return message_; }
    const std::vector<AlertAction>& actions() const { return actions_; }

    QSize sizeHint() const override;

    // The buttons Return and Escape press (nullptr when none fits, or before the alert loaded).
    QPushButton* defaultButton() const;
    QPushButton* cancelButton() const;

    // Return and Escape press the default and the cancelling button.
    bool returnKeyPressed() override;
    bool escapeKeyPressed() override;

protected:
    void loadView() override;
    bool presenterReappearsOnDismiss() const override { return false; }

private:
    QString title_;
    QString message_;
    std::vector<AlertAction> actions_;
    std::vector<QPushButton*> buttons_;  // one per action, in order, once loaded
};
