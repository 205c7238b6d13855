// SPDX-License-Identifier: Apache-2.0
// While a backend call waits, the application keeps answering the desktop's buses: a screen reader
// asks through the accessibility bus, whose calls reach the UI thread as a D-Bus call to an object
// of the application does. Here a second connection calls such an object during a stalled call.

#include "services/RequestTimeout.h"
#include "tests/screens/PaymentsScreenFixture.h"

#include <gtest/gtest.h>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QThread>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using client_lists_test::clientJson;
using client_lists_test::json;
using client_lists_test::paymentJson;

const QString kPath = QStringLiteral("/org/centro/Probe");
const QString kInterface = QStringLiteral("org.centro.Probe");

// An object on the session bus that answers every call on the UI thread and notes whether a
// backend call was under way when it did.
class Probe : public QDBusVirtualObject {
public:
    std::atomic<bool>* calling = nullptr;
    int answered = 0;
    int answeredWhileCalling = 0;
    bool onTheUiThread = true;

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.type() != QDBusMessage::MethodCallMessage) return false;
        ++answered;
        if (calling->load()) ++answeredWhileCalling;
        onTheUiThread = onTheUiThread && QThread::currentThread() == qApp->thread();
        connection.send(message.createReply(QStringLiteral("pong")));
        return true;
    }
};

class WaitAnswersTheBusTest : public PaymentsScreenFixture {
protected:
    WaitAnswersTheBusTest() { setStandardRequestTimeout(std::chrono::seconds(1)); }
    ~WaitAnswersTheBusTest() override { setStandardRequestTimeout(std::chrono::seconds(30)); }
};

TEST_F(WaitAnswersTheBusTest, ACallFromTheBusIsAnsweredWhileABackendCallWaits) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) GTEST_SKIP() << "no session bus (scripts/test runs one)";
    Probe probe;
    std::atomic<bool> calling{false};
    probe.calling = &calling;
    ASSERT_TRUE(bus.registerVirtualObject(kPath, &probe));

    servePaid(12, 2018, json::array({paymentJson(1, clientJson(20, "Ruiz", "Eva"), 12, 2018)}));
    backend.on("GET", pendingPath(12, 2018)).neverAnswer();
    openPayments();
    chooseMonth(12, 2018);
    const std::size_t stalled = backend.requests().size();

    // Once the stalled request has reached the backend, another client of the bus calls the
    // probe and waits for its answer (at most 5 s).
    std::atomic<bool> replied{false};
    std::thread caller([&, service = bus.baseService()] {
        if (!backend.waitForRequest(stalled)) return;
        {
            QDBusConnection other =
                QDBusConnection::connectToBus(QDBusConnection::SessionBus, "probeCaller");
            const QDBusMessage reply =
                other.call(QDBusMessage::createMethodCall(service, kPath, kInterface, "ping"),
                           QDBus::Block, 5000);
            replied = reply.type() == QDBusMessage::ReplyMessage &&
                      reply.arguments().value(0).toString() == "pong";
        }
        QDBusConnection::disconnectFromBus("probeCaller");
    });
    calling = true;
    driver().tapSegment("segmentController", PaymentsViewController::pendingSegment);
    calling = false;
    caller.join();
    bus.unregisterObject(kPath);

    EXPECT_TRUE(replied);
    EXPECT_EQ(probe.answered, 1);
    EXPECT_EQ(probe.answeredWhileCalling, 1);
    EXPECT_TRUE(probe.onTheUiThread);
}

}  // namespace
