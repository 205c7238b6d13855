#pragma once
// The application's one window, phone-sized: the root screen fills it, and screens presented
// modally (alerts included) lie over it, each on its own layer that takes every press.

#include <QList>
#include <QPointer>
#include <QWidget>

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

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class ViewController;
    struct Layer {
        QWidget* overlay;
        QPointer<ViewController> content;
    };
    void addPresentation(ViewController* viewController);
    void removePresentation(ViewController* viewController);
    void placeLayer(const Layer& layer);

    QPointer<ViewController> root_;
    QList<Layer> layers_;
};
