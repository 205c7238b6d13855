// SPDX-License-Identifier: Apache-2.0
// The frame hands its waiting to an installed AnswerWaiter and still returns only once the answer
// has been handled.

#include "platform/AnswerWaiter.h"
#include "services/FlagExchange.h"
#include "services/RequestFrame.h"
#include "tests/support/TestBackend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Waits as a user interface would (on a condition the answer wakes), and records what it saw.
class RecordingWaiter : public AnswerWaiter {
public:
    // The condition is checked before sleeping, so an answer that arrived earlier ends the wait at
    // once. The 10 seconds bound a lost wake-up: answeredOnReturn then records false and the test
    // fails instead of hanging.
    void waitUntil(const std::atomic<bool>& answered) override {
        ++waits;
        answeredOnEntry = answered.load();
        if (!helps) return;
        std::unique_lock lock(mutex);
        woken.wait_for(lock, 10s, [&] { return answered.load(); });
        answeredOnReturn = answered.load();
    }
    // Taking the mutex keeps the notification from falling between the waiter's check of the flag
    // and its going to sleep, where it would be lost.
    void answerArrived() override {
        std::lock_guard lock(mutex);
        ++arrivals;
        arrivalThread = std::this_thread::get_id();
        woken.notify_all();
    }

    bool helps = true;  // false: returns at once, as a waiter off its own thread does
    int waits = 0;
    int arrivals = 0;
    std::optional<bool> answeredOnEntry;
    std::optional<bool> answeredOnReturn;
    std::thread::id arrivalThread;

private:
    std::mutex mutex;
    std::condition_variable woken;
};

class AnswerWaiterTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend.useAsBackend();
        setAnswerWaiter(&waiter);
    }
    // The installed pointer refers to a member of the fixture, so it must be cleared before the
    // fixture is destroyed.
    void TearDown() override { setAnswerWaiter(nullptr); }

    TestBackend backend;
    RecordingWaiter waiter;
};

// The 100 ms delay lets the wait begin before the answer exists, so the flag is false on entry and
// true on return. The differing thread ids show that the wake-up came from elsewhere than the
// calling thread.
TEST_F(AnswerWaiterTest, ASlowAnswerIsWaitedForThroughTheWaiterWokenFromTheSessionsThread) {
    backend.on("POST", "/api/pagos/crear").after(100ms).reply(200);
    EXPECT_TRUE(flagExchange(FrameRequest::with(api::createPayment, "{}").actingUser(UserId(7))));
    EXPECT_EQ(waiter.waits, 1);
    EXPECT_EQ(waiter.arrivals, 1);
    EXPECT_EQ(waiter.answeredOnEntry, false);
    EXPECT_EQ(waiter.answeredOnReturn, true);
    EXPECT_NE(waiter.arrivalThread, std::this_thread::get_id());
}

// Here waitUntil returns while the answer is still 50 ms away, so a result read at that point
// would be premature. The 500 must still give false and the 200 true, with one wait and one
// arrival for each exchange.
TEST_F(AnswerWaiterTest, AWaiterThatCannotHelpLeavesTheBlockingWaitAndTheSameResults) {
    waiter.helps = false;
    backend.on("POST", "/api/pagos/crear").after(50ms).reply(500);
    backend.on("POST", "/api/cuotas/crear").after(50ms).reply(200);
    EXPECT_FALSE(flagExchange(FrameRequest::with(api::createPayment, "{}").actingUser(UserId(7))));
    EXPECT_TRUE(flagExchange(FrameRequest::with(api::createReceipt, "{}").actingUser(UserId(7))));
    EXPECT_EQ(waiter.waits, 2);
    EXPECT_EQ(waiter.arrivals, 2);
}

TEST_F(AnswerWaiterTest, ARequestNeverSentIsNotWaitedFor) {
    // setenv changes the environment of the whole process, so the fixture's backend is selected
    // again after the exchange.
    setenv("CENTRO_BACKEND_URL", "http://backend.example:8080", 1);  // plain http off loopback
    EXPECT_FALSE(flagExchange(FrameRequest::with(api::createPayment, "{}").actingUser(UserId(7))));
    backend.useAsBackend();
    EXPECT_EQ(waiter.waits, 0);
    EXPECT_EQ(waiter.arrivals, 0);
}

}  // namespace
