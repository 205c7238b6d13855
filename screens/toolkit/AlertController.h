#pragma once
// An alert: a title, a message and its buttons, shown as a card over the screen that presents it.
// Each button only closes the alert. Presenting does not wait for the user.

#include "screens/toolkit/ViewController.h"

#include <QString>

#include <vector>

struct AlertAction {
    enum class Style { defaultStyle, cancel, destructive };
    QString title;
    Style style = Style::defaultStyle;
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

    // Return and Escape close the alert, as its button does.
    bool returnKeyPressed() override;
    bool escapeKeyPressed() override;

protected:
    void loadView() override;
    bool presenterReappearsOnDismiss() const override { return false; }

private:
    QString title_;
    QString message_;
    std::vector<AlertAction> actions_;
};
