// SPDX-License-Identifier: Apache-2.0
#include "screens/toolkit/Window.h"

#include "screens/toolkit/ActivityIndicator.h"
#include "screens/toolkit/Appearance.h"
#include "screens/toolkit/FocusChain.h"
#include "screens/toolkit/NavigationController.h"
#include "screens/toolkit/ViewController.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Shows a root screen in the layout and lays presented screens over it by hand, each inside an
// overlay recorded in layers_, bottom to top. That list decides which screen gets Return and
// Escape, where Tab may go and what a resize must place again. addPresentation and
// removePresentation are counterparts: the first notes the focus and gives the screen to its
// overlay, the second undoes both.
constexpr int kCardMargin = 24;
constexpr int kBusyPlateSide = 72;

// Moves the focus into a screen just presented.
void focusInto(ViewController* content) {
    // setFocus on a screen with a focus proxy goes to the proxy, so no first control is looked
    // for. A screen without controls takes the focus itself.
    QWidget* first = content->focusProxy() ? nullptr : focuschain::firstInScope(content);
    if (first) {
        first->setFocus(Qt::TabFocusReason);
    } else {
        content->setFocus(Qt::OtherFocusReason);
    }
}

// The layer behind a presented screen: dims what lies below a card and takes every press, so
// nothing under it can be reached while it is up.
class PresentationLayer : public QWidget {
public:
    PresentationLayer(QWidget* parent, bool dims) : QWidget(parent), dims_(dims) {
        setObjectName(QStringLiteral("presentationLayer"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (dims_) QPainter(this).fillRect(rect(), QColor(0, 0, 0, 90));
    }
    // QWidget ignores a press by default, which would pass it on to the parent window.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }

private:
    bool dims_;
};
}  // namespace

Window::Window(QWidget* parent)
    : QWidget(parent), busyPlate_(new QWidget(this)), busyIndicator_(new ActivityIndicator) {
    setObjectName(QStringLiteral("window"));
    resize(Appearance::phoneSize());
    setMinimumSize(320, 568);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    // Out of the layout, over everything; it takes no presses (input waits anyway).
    busyPlate_->setObjectName(QStringLiteral("busyPlate"));
    busyPlate_->setAttribute(Qt::WA_StyledBackground);
    busyPlate_->setAttribute(Qt::WA_TransparentForMouseEvents);
    busyIndicator_->setObjectName(QStringLiteral("busyIndicator"));
    busyIndicator_->setFixedSize(40, 40);
    auto* plateLayout = new QVBoxLayout(busyPlate_);
    // Adding the indicator to this layout also gives it its parent, the plate, which then owns it.
    plateLayout->addWidget(busyIndicator_, 0, Qt::AlignCenter);
    busyPlate_->hide();
    // A control reached with the keyboard is brought into view in every scroll area around it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // The signal covers the whole application: `now` is null when it loses the focus, and may
        // belong to another window.
        if (!now || now->window() != this) return;
        // Goes from the inside out, so with nested areas the position in the outer one is measured
        // after the inner one has scrolled.
        for (QWidget* up = now->parentWidget(); up && up != this; up = up->parentWidget()) {
            auto* area = qobject_cast<QScrollArea*>(up);
            if (!area || !area->widget() || !area->widget()->isAncestorOf(now)) continue;
            // The whole control, not only its caret as Qt's own scrolling keeps in view.
            const QRect shown(now->mapTo(area->widget(), QPoint(0, 0)), now->size());
            // The margin is counted from the centre: a control 40 high at y 100 has its centre at
            // 119 and a margin of 28, so 91 to 147 comes into view.
            area->ensureVisible(shown.center().x(), shown.center().y(), 0, shown.height() / 2 + 8);
        }
    });
}

void Window::setRootViewController(ViewController* viewController) {
    // What was presented over the old root goes with it.
    for (const Layer& layer : layers_) layer.overlay->deleteLater();
    layers_.clear();
    if (root_) {
        layout()->removeWidget(root_);
        root_->deleteLater();
    }
    root_ = viewController;
    if (!root_) return;
    root_->setParent(this);
    layout()->addWidget(root_);
    root_->loadViewIfNeeded();
    root_->viewWillAppear(false);
}

void Window::makeKeyAndVisible() {
    show();
    raise();
    activateWindow();
}

QList<ViewController*> Window::presentedViewControllers() const {
    QList<ViewController*> screens;
    for (const Layer& layer : layers_) {
        // The pointer is null once a screen was deleted while its layer is still listed.
        if (layer.content) screens.append(layer.content);
    }
    return screens;
}

ViewController* Window::visibleViewController() const {
    ViewController* top = root_;
    for (const Layer& layer : layers_) {
        if (layer.content) top = layer.content;
    }
    // With no root and nothing presented, top is null; the cast then gives null too and null is
    // returned.
    if (auto* navigation = qobject_cast<NavigationController*>(top))
        return navigation->topViewController();
    return top;
}

void Window::addPresentation(ViewController* viewController) {
    const bool card =
        viewController->modalPresentationStyle() != ModalPresentationStyle::fullScreen;
    // The focus is read here, before focusInto moves it.
    Layer layer{new PresentationLayer(this, card), viewController, focusWidget()};
    // The overlay owns the screen from here on. setParent also hides a widget, hence the show()
    // below.
    viewController->setParent(layer.overlay);
    layers_.append(layer);
    placeLayer(layer);
    layer.overlay->show();
    layer.overlay->raise();
    viewController->show();
    focusInto(viewController);
}

// Takes out the screen's layer wherever it lies in the stack; a screen that is not presented
// changes nothing.
void Window::removePresentation(ViewController* viewController) {
    for (auto it = layers_.begin(); it != layers_.end(); ++it) {
        if (it->content != viewController) continue;
        // Copied because erase destroys the layer that holds it.
        const QPointer<QWidget> focusBefore = it->focusBefore;
        viewController->hide();
        // Must come before the overlay is deleted, or the screen would be deleted with it. It has
        // no parent afterwards, so its owner is whoever holds it.
        viewController->setParent(nullptr);
        it->overlay->hide();
        it->overlay->deleteLater();
        layers_.erase(it);
        // The earlier widget may have been deleted, hidden or disabled in the meantime; the focus
        // is then not set here.
        if (focusBefore && focusBefore->isVisibleTo(this) && focusBefore->isEnabled())
            focusBefore->setFocus(Qt::OtherFocusReason);
        return;
    }
}

void Window::placeLayer(const Layer& layer) {
    layer.overlay->setGeometry(rect());
    ViewController* content = layer.content;
    if (!content) return;
    if (content->modalPresentationStyle() == ModalPresentationStyle::fullScreen) {
        content->setGeometry(layer.overlay->rect());
        return;
    }
    // In a 400 by 700 window, a card that asks for a width of 420 gets 352. If it needs a height
    // of 340 at that width, it lies at x 24, y 180.
    const int width = std::min(content->sizeHint().width(), this->width() - 2 * kCardMargin);
    // Wrapped text grows taller in a narrower card, so the height is asked for the width actually
    // given.
    const int wanted = content->hasHeightForWidth() ? content->heightForWidth(width)
                                                    : content->sizeHint().height();
    // The minimum height wins over the wanted one, and the window less its margins wins over both.
    const int height = std::min(std::max(wanted, content->minimumSizeHint().height()),
                                this->height() - 2 * kCardMargin);
    content->setGeometry((this->width() - width) / 2, (this->height() - height) / 2, width, height);
}

void Window::setBusy(bool busy) {
    if (busy) {
        for (const ActivityIndicator* own : findChildren<ActivityIndicator*>()) {
            // Looked at only during this call: an indicator that starts or stops later does not
            // change the plate.
            if (own != busyIndicator_ && own->isAnimating() && own->isVisibleTo(this)) return;
        }
        placeBusyPlate();
        busyPlate_->show();
        // Layers added since the plate was last raised would otherwise cover it.
        busyPlate_->raise();
        busyIndicator_->startAnimating();
    } else {
        busyIndicator_->stopAnimating();
        busyPlate_->hide();
    }
}

void Window::placeBusyPlate() {
    busyPlate_->setGeometry((width() - kBusyPlateSide) / 2, (height() - kBusyPlateSide) / 2,
                            kBusyPlateSide, kBusyPlateSide);
}

void Window::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Overlays and plate are outside the layout, so nothing else fits them to the new size.
    for (const Layer& layer : layers_) placeLayer(layer);
    placeBusyPlate();
}

bool Window::focusNextPrevChild(bool next) {
    if (layers_.isEmpty()) return QWidget::focusNextPrevChild(next);
    QWidget* scope = layers_.last().overlay;
    QWidget* current = focusWidget();
    // If the focus is outside the top layer, the search starts at the layer itself, which brings
    // Tab back in.
    QWidget* from = current && scope->isAncestorOf(current) ? current : scope;
    if (QWidget* target = focuschain::nextInScope(from, scope, next))
        target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;  // nothing outside the presented screen takes the focus
}

bool Window::clearSearchField() {
    auto* field = qobject_cast<QLineEdit*>(focusWidget());
    // Each false lets Escape go on to the screen, so in a filled search field the first press
    // clears and the second reaches the screen.
    if (!field || !field->isClearButtonEnabled() || field->isReadOnly() || field->text().isEmpty())
        return false;
    field->clear();  // as its clear button does
    return true;
}

void Window::keyPressEvent(QKeyEvent* event) {
    ViewController* top = visibleViewController();
    // Enter on the numeric keypad carries KeypadModifier, which must not count. With Shift, Ctrl
    // or another modifier the key goes to QWidget.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    bool handled = false;
    if (top && plain) {
        switch (event->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter: handled = top->returnKeyPressed(); break;
            case Qt::Key_Escape: handled = clearSearchField() || top->escapeKeyPressed(); break;
            default: break;
        }
    }
    if (handled) {
        event->accept();
    } else {
        QWidget::keyPressEvent(event);
    }
}
