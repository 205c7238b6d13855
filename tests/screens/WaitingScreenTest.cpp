// SPDX-License-Identifier: Apache-2.0
// While a backend call waits, the window keeps painting, a busy indicator shows after 300 ms and
// the user's input is held until the call has returned and then dropped. The input is queued as
// the window system queues it, so it takes the path a real click or key press takes.

#include "screens/controllers/LoginViewController.h"
#include "screens/toolkit/ActivityIndicator.h"
#include "screens/toolkit/ScreenWaiter.h"
#include "services/RequestTimeout.h"
#include "tests/screens/PaymentsScreenFixture.h"

#include <gtest/gtest.h>
#include <qpa/qwindowsysteminterface.h>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <optional>

namespace {

using client_lists_test::clientJson;
using client_lists_test::json;
using client_lists_test::paymentJson;

// Counts the paint events of one widget.
class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// Watches every event the application delivers while a call is under way.
class EventLog : public QObject {
public:
    EventLog(Window& window) : window_(window) { qApp->installEventFilter(this); }
    ~EventLog() override { qApp->removeEventFilter(this); }

    void callStarts() {
        clock_.start();
        calling_ = true;
    }
    void callEnds() { calling_ = false; }

    int paintsDuringCall = 0;
    int indicatorPaintsDuringCall = 0;
    std::optional<qint64> indicatorShownAfterMs;
    int inputDuringCall = 0;
    int inputAfterCall = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->window() != &window_) return false;
        switch (event->type()) {
            case QEvent::Paint:
                if (calling_) {
                    ++paintsDuringCall;
                    if (widget == window_.busyIndicator()) ++indicatorPaintsDuringCall;
                }
                break;
            case QEvent::Show:
                if (calling_ && widget == window_.busyIndicator() && !indicatorShownAfterMs)
                    indicatorShownAfterMs = clock_.elapsed();
                break;
            case QEvent::KeyPress:
            case QEvent::MouseButtonPress:
                // A press the widget leaves goes on to its parent: counted once, where it arrived.
                if (event == lastPress_ && lastReceiver_ && widget->isAncestorOf(lastReceiver_)) {
                    lastReceiver_ = widget;
                    break;
                }
                lastPress_ = event;
                lastReceiver_ = widget;
                ++(calling_ ? inputDuringCall : inputAfterCall);
                break;
            default: break;
        }
        return false;
    }

private:
    Window& window_;
    const QEvent* lastPress_ = nullptr;
    QPointer<QWidget> lastReceiver_;
    QElapsedTimer clock_;
    bool calling_ = false;
};

// Queues a press and release of the key as the window system does, to be delivered whenever the
// application next takes the user's input.
void queueKey(Window& window, Qt::Key key) {
    QWindow* handle = window.windowHandle();
    ASSERT_TRUE(handle);
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
        handle, QEvent::KeyPress, key, Qt::NoModifier);
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
        handle, QEvent::KeyRelease, key, Qt::NoModifier);
}

class WaitingScreenTest : public PaymentsScreenFixture {
protected:
    // A backend that does not answer costs the test a second, not thirty.
    WaitingScreenTest() { setStandardRequestTimeout(std::chrono::seconds(1)); }
    ~WaitingScreenTest() override { setStandardRequestTimeout(std::chrono::seconds(30)); }
};

TEST_F(WaitingScreenTest, AStalledBackendKeepsThePaintingShowsTheIndicatorAndDropsTheInput) {
    servePaid(12, 2018, json::array({paymentJson(1, clientJson(20, "Ruiz", "Eva"), 12, 2018)}));
    backend.on("GET", pendingPath(12, 2018)).neverAnswer();
    openPayments();
    chooseMonth(12, 2018);
    ASSERT_EQ(driver().navigationDepth(), 2);

    EventLog log(window);
    // An Escape and a Tab pressed while the call waits; handled during the wait the Escape would
    // leave the screen, handled after it, it would close the alert of the list that could not be
    // loaded, and the Tab would move the focus in it.
    QTimer::singleShot(50, &window, [this] {
        queueKey(window, Qt::Key_Escape);
        queueKey(window, Qt::Key_Tab);
    });
    log.callStarts();
    driver().tapSegment("segmentController", PaymentsViewController::pendingSegment);
    log.callEnds();

    ASSERT_TRUE(log.indicatorShownAfterMs);
    EXPECT_GE(*log.indicatorShownAfterMs, ScreenWaiter::indicatorDelay.count());
    EXPECT_GT(log.indicatorPaintsDuringCall, 0);
    EXPECT_GT(log.paintsDuringCall, log.indicatorPaintsDuringCall);
    EXPECT_FALSE(window.busyIndicator()->isVisibleTo(&window));
    EXPECT_EQ(log.inputDuringCall, 0);
    ASSERT_TRUE(isErrorAlert(driver().alert(),
                             "No se han podido cargar los datos del servidor. Inténtelo de nuevo.",
                             "Cerrar"));

    // Once the call has returned, the keys pressed during it are gone: the alert stays up with
    // the focus where it put it.
    QWidget* focused = window.focusWidget();
    ASSERT_TRUE(focused);
    QCoreApplication::processEvents();
    EXPECT_EQ(log.inputAfterCall, 0);
    EXPECT_EQ(driver().alertCount(), 1);
    EXPECT_EQ(window.focusWidget(), focused);

    // A key pressed now is the user's again: it closes the alert.
    queueKey(window, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(log.inputAfterCall, 1);
    EXPECT_EQ(driver().alertCount(), 0);
    EXPECT_TRUE(driver().topScreenAs<PaymentsViewController>());
}

TEST_F(WaitingScreenTest, AScreenSpinningItsOwnIndicatorGetsNoSecondOne) {
    backend.on("POST", "/api/credenciales/login").neverAnswer();
    openInitialScene();
    driver().type("usernameField", "ana@centro.es");
    driver().type("passwordField", "secreto1");
    auto* own = driver().widget<ActivityIndicator>("activityIndicator");
    ASSERT_TRUE(own);

    EventLog log(window);
    PaintCount ownPaints(own);
    log.callStarts();
    driver().tap("loginButton");
    log.callEnds();

    EXPECT_FALSE(log.indicatorShownAfterMs);
    EXPECT_GT(ownPaints.paints, 0);
    EXPECT_TRUE(driver().alert());
}

}  // namespace
