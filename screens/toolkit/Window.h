// SPDX-License-Identifier: Apache-2.0
#pragma once
// The application's one window, phone-sized: the root screen fills it, and screens presented
// modally (alerts included) lie over it, each on its own layer that takes every press.
//
// A presented screen is a dialog for the keyboard too: the focus moves into it (to its focus
// proxy if it names one, else to its first control), Tab and Shift+Tab go round its controls
// only, and once it is closed the focus is back on the widget that had it before.

#include <QList>
#include <QPointer>
#include <QWidget>

class ActivityIndicator;
class ViewController;

class Window : public QWidget {
    Q_OBJECT

public:
    explicit Window(QWidget* parent = nullptr);

    // Takes ownership; loads the screen and makes it appear. The old root and whatever was
    // presented over it are deleted.
    void setRootViewController(ViewController* viewController);
    ViewController* rootViewController() const { return root_; }
    void makeKeyAndVisible();

    // Screens presented over the root, bottom to top.
    QList<ViewController*> presentedViewControllers() const;
    // What the user sees on top: the last presented screen, else the root; a navigation
    // controller counts as the screen on top of its stack.
    ViewController* visibleViewController() const;

    // Shows or hides the busy indicator: a spinning activity indicator centred over the window,
    // above everything presented. While the screen spins an indicator of its own it is not shown.
    void setBusy(bool busy);
    // The indicator setBusy shows; hidden while the window is not busy.
    ActivityIndicator* busyIndicator() const { return busyIndicator_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Return and Escape go to the screen on top (ViewController::returnKeyPressed and
    // escapeKeyPressed) when the widget with the focus left them; but Escape in a search field
    // (a field with a clear button) that holds text clears it first.
    void keyPressEvent(QKeyEvent* event) override;
    // While a screen is presented, Tab stays inside it.
    bool focusNextPrevChild(bool next) override;

private:
    friend class ViewController;
    struct Layer {
        QWidget* overlay;
        QPointer<ViewController> content;
        QPointer<QWidget> focusBefore;  // where the focus goes back to when it closes
    };
    void addPresentation(ViewController* viewController);
    void removePresentation(ViewController* viewController);
    void placeLayer(const Layer& layer);
    void placeBusyPlate();
    bool clearSearchField();

    QPointer<ViewController> root_;
    QList<Layer> layers_;
    QWidget* busyPlate_;
    ActivityIndicator* busyIndicator_;
};
