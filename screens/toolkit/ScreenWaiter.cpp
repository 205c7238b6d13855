// SPDX-License-Identifier: Apache-2.0
#include "screens/toolkit/ScreenWaiter.h"

#include "screens/toolkit/ViewController.h"
#include "screens/toolkit/Window.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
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
        if (auto* window = qobject_cast<Window*>(widget); window && (window->isVisible() || !busy))
            window->setBusy(busy);
    }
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
    // An outer wait still going keeps the indicator.
    if (--depth_ == 0) setWindowsBusy(false);
}

void ScreenWaiter::answerArrived() {
    if (QAbstractEventDispatcher* dispatcher = uiDispatcher.load(std::memory_order_acquire))
        dispatcher->wakeUp();
}
