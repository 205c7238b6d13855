#pragma once
// The one place that builds the standard alert: a title, a message and one button that only
// closes it, shown over the calling screen without waiting.

#include <QString>

class ViewController;

class DialogHelper {
public:
    static void displayErrorDialogWithoutAction(const QString& title, const QString& message,
                                                const QString& button,
                                                ViewController* callerController);
};
