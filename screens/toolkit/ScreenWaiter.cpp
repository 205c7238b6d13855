// SPDX-License-Identifier: Apache-2.0
#include "screens/toolkit/ScreenWaiter.h"

#include "screens/toolkit/ViewController.h"
#include "screens/toolkit/Window.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEvent>
#include <QThread>
#include <QTimer>

namespace {

ScreenWaiter& theWaiter() {
    static ScreenWaiter waiter;
    return waiter;
}

// The UI thread's dispatcher while the application lives; answers wake it from other threads.
std::atomic<QAbstractEventDispatcher*> uiDispatcher{nullptr};

void setWindowsBusy(bool busy) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // Busy is set on visible windows but cleared on hidden ones too, so a window hidden during
        // the wait does not keep its indicator.
        if (auto* window = qobject_cast<Window*>(widget); window && (window->isVisible() || !busy))
            window->setBusy(busy);
    }
}

// Whether the event is the user's input: a key, a click, a wheel turn, a touch or a pen.
bool isUserInput(QEvent::Type type) {
    switch (type) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::InputMethod:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
        case QEvent::NativeGesture: return true;
        default: return false;
    }
}

// Takes the user's input out of delivery: installed last on the application, it sees each event
// before any other filter and any widget.
class InputDrop final : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* event) override { return isUserInput(event->type()); }
};

// Delivers what the window system queued while the input waited, dropping the input: a key
// pressed during a wait must not act on the screen that follows it (a Tab moving the focus
// there, an Escape closing it as soon as it shows).
void dropWaitingInput() {
    InputDrop drop;
    qApp->installEventFilter(&drop);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    qApp->removeEventFilter(&drop);
}

}  // namespace

void ScreenWaiter::install() {
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread()) return;
    uiDispatcher.store(QAbstractEventDispatcher::instance(), std::memory_order_release);
    setAnswerWaiter(&theWaiter());
    QObject::connect(application, &QObject::destroyed, [] {
        setAnswerWaiter(nullptr);
        uiDispatcher.store(nullptr, std::memory_order_release);
    });
}

void ScreenWaiter::waitUntil(const std::atomic<bool>& answered) {
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread()) return;
    if (answered.load(std::memory_order_acquire)) return;

    ++depth_;
    QTimer showIndicator;
    showIndicator.setSingleShot(true);
    showIndicator.setTimerType(Qt::PreciseTimer);  // a coarse timer may fire a little early
    showIndicator.setInterval(indicatorDelay);
    QObject::connect(&showIndicator, &QTimer::timeout, [] { setWindowsBusy(true); });
    showIndicator.start();
    while (!answered.load(std::memory_order_acquire)) QCoreApplication::processEvents(whileWaiting);
    showIndicator.stop();
    // An outer wait still going keeps the indicator, and the input held meanwhile.
    if (--depth_ > 0) return;
    setWindowsBusy(false);
    dropWaitingInput();
}

void ScreenWaiter::answerArrived() {
    if (QAbstractEventDispatcher* dispatcher = uiDispatcher.load(std::memory_order_acquire))
        dispatcher->wakeUp();
}
