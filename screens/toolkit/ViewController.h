// SPDX-License-Identifier: Apache-2.0
#pragma once
// A screen: a widget whose content comes from its storyboard scene's layout, with the events a
// screen handles (viewDidLoad, viewWillAppear, prepare, touchesBegan) and the operations it calls
// (performSegue, present, dismiss, navigationController, navigationItem, storyboard).

#include "screens/toolkit/Outlet.h"
#include "screens/toolkit/StoryboardScene.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class NavigationController;
class NavigationItem;
class Segue;
class StaticCellsDataSource;
class Storyboard;

class ViewController : public QWidget {
    Q_OBJECT

public:
    explicit ViewController(QWidget* parent = nullptr);
    ~ViewController() override;
    Q_DISABLE_COPY(ViewController)

    // Events, overridden by screens.
    // Once, after the layout has loaded and the outlets are bound, before the first display.
    virtual void viewDidLoad() {}
    // Before every display: pushed, shown again by a pop, or shown again when a modal screen
    // presented over it is dismissed.
    virtual void viewWillAppear(bool animated);
    // Before a segue's destination loads, on the screen the segue starts from.
    virtual void prepare(Segue& segue, QObject* sender);
    // A press on the screen's background (not on a widget that takes presses).
    virtual void touchesBegan() {}
    // The Return key, left by the widget with the focus, while this screen is on top. The default
    // runs the scene's returnKey (a button of the layout, or the right bar button). True if it
    // did something.
    virtual bool returnKeyPressed();
    // The Escape key, likewise. The default closes a modally presented screen, and on a screen
    // pushed onto a navigation stack runs its left bar button, or else goes back. True if it did
    // something.
    virtual bool escapeKeyPressed();

    // Loads the layout, binds the outlets and wires the storyboard's actions, then runs
    // viewDidLoad; once.
    void loadViewIfNeeded();
    bool isViewLoaded() const { return loaded_; }

    // Runs the storyboard segue of this scene with that identifier: creates the destination, calls
    // prepare on this screen, then pushes it onto the navigation stack or presents it modally.
    void performSegue(const QString& identifier, QObject* sender);

    // The navigation controller whose stack holds this screen, if any.
    NavigationController* navigationController() const;
    NavigationItem* navigationItem() const { return navigationItem_; }
    // The storyboard this screen was created from, if any.
    const Storyboard* storyboard() const;

    // Shows a screen over this one (an alert, or a modal screen); takes ownership. Returns at
    // once. While this screen presents another, a further request is dropped. A screen being
    // pushed may present from its viewDidLoad already.
    void present(ViewController* viewControllerToPresent, bool animated);
    // Closes the screen this one presents, or else this screen if it was presented. Closing a
    // modal screen (not an alert) shows the presenting screen again through its viewWillAppear.
    void dismiss(bool animated);
    ViewController* presentedViewController() const { return presented_; }
    ViewController* presentingViewController() const { return presenting_; }
    ModalPresentationStyle modalPresentationStyle() const { return presentationStyle_; }
    void setModalPresentationStyle(ModalPresentationStyle style) { presentationStyle_ = style; }

    // Ends editing in this screen: the focused field inside it loses focus. True if one had it.
    bool endEditing(bool force);

    // A form: from now on the user's changes to its inputs (EditWatch) make it edited, and
    // leaving it edited by Escape, its left bar button or the back button first asks
    // "¿Descartar los cambios?" ("Seguir editando", which has the focus and is what Return and
    // Escape press, or "Descartar"). What the screen's own code does (saving, then going back)
    // asks nothing.
    void confirmDiscardingChanges();
    bool hasUnsavedChanges() const { return unsavedChanges_; }
    // Set by the form itself, such as unedited once its changes are saved.
    void setHasUnsavedChanges(bool changed) { unsavedChanges_ = changed; }
    // Runs `leave` at once, or once the user chose to discard the changes.
    void leaveDiscardingChanges(const std::function<void()>& leave);

    // An input whose content a check refused, just before the alert that says why: it takes the
    // focus (which the alert gives back to it), shows itself refused and is described by `why`
    // until the user types into it. Nothing while this screen already presents an alert (the
    // first refusal is the one shown).
    void refuseInput(QWidget* input, const QString& why);

    // A widget of the loaded layout by object name; nullptr (and a layout problem) when missing.
    template <class T>
    T* outlet(const QString& name) {
        T* widget = findChild<T*>(name);
        if (!widget) reportMissingOutlet(name);
        return widget;
    }

    // Outlets, actions and segue triggers the layout did not provide; empty when all were found.
    const QStringList& layoutProblems() const { return layoutProblems_; }
    // The scene this screen was created from, if any.
    const StoryboardScene* scene() const { return scene_; }

protected:
    // Builds the content widgets; the default loads the scene's layout file.
    virtual void loadView();
    // Whether dismissing this screen shows its presenter again (false for alerts).
    virtual bool presenterReappearsOnDismiss() const { return true; }
    void addLayoutProblem(const QString& problem);

    void mousePressEvent(QMouseEvent* event) override;

private:
    friend class OutletBase;
    friend class Storyboard;
    friend class NavigationController;
    friend class StaticCellsDataSource;

    void registerOutlet(OutletBase* outlet) { outlets_.push_back(outlet); }
    void reportMissingOutlet(const QString& name);
    void attachScene(std::shared_ptr<const Storyboard> storyboard, const StoryboardScene* scene);
    void wireStoryboard();
    void connectAction(const QString& senderName, const QString& slotName);
    void runSegue(const StoryboardSegue& segue, QObject* sender);

    std::shared_ptr<const Storyboard> storyboard_;
    const StoryboardScene* scene_ = nullptr;
    bool loaded_ = false;
    QPointer<NavigationController> navigationController_;
    NavigationItem* navigationItem_;
    QPointer<ViewController> presented_;
    QPointer<ViewController> presenting_;
    ModalPresentationStyle presentationStyle_ = ModalPresentationStyle::fullScreen;
    bool unsavedChanges_ = false;
    std::vector<OutletBase*> outlets_;
    QStringList layoutProblems_;
    std::unique_ptr<StaticCellsDataSource> staticCells_;
};
