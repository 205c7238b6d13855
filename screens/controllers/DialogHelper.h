// SPDX-License-Identifier: Apache-2.0
#pragma once
// The one place that builds the standard alerts, shown over the calling screen without waiting:
// a title, a message and one button that only closes it; or a question with a button that
// confirms (and then runs the confirmed action) and one that only closes it.

#include <QString>

#include <functional>

class ViewController;

class DialogHelper {
public:
    static void displayErrorDialogWithoutAction(const QString& title, const QString& message,
                                                const QString& button,
                                                ViewController* callerController);

    static void displayConfirmationDialog(const QString& question, const QString& confirmButton,
                                          const QString& cancelButton,
                                          ViewController* callerController,
                                          std::function<void()> confirmed);
};
