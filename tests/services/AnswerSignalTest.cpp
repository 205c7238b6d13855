// SPDX-License-Identifier: Apache-2.0
// The caller's wait for an exchange: it ends after the release, whichever comes first, sees what
// was written before the release, and the signal may go as soon as the wait has ended.

#include "services/AnswerSignal.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

namespace {

using namespace std::chrono_literals;

TEST(AnswerSignal, AWaitAfterTheReleaseReturnsAtOnce) {
    auto waited = std::async(std::launch::async, [] {
        AnswerSignal signal;
        signal.release();
        signal.acquire();
    });
    EXPECT_EQ(waited.wait_for(10s), std::future_status::ready);
}

// A second thread releases signals that live on the waiter's stack, one per round, each gone as
// soon as its wait returns: in some rounds the release comes before the wait, in most after the
// waiter has gone to sleep.
TEST(AnswerSignal, EachWaitEndsWithItsReleaseAndSeesWhatCameBefore) {
    constexpr int rounds = 2000;
    std::mutex mutex;
    std::condition_variable handedOver;
    AnswerSignal* pending = nullptr;
    int written = -1;

    std::thread releaser([&] {
        for (int round = 0; round < rounds; ++round) {
            AnswerSignal* signal = nullptr;
            {
                std::unique_lock lock(mutex);
                handedOver.wait(lock, [&] { return pending != nullptr; });
                std::swap(signal, pending);
            }
            written = round;  // ordered before the waiter's read by the signal alone
            signal->release();
        }
    });
    int seen = 0;
    for (int round = 0; round < rounds; ++round) {
        AnswerSignal signal;
        {
            const std::lock_guard lock(mutex);
            pending = &signal;
        }
        handedOver.notify_one();
        if (round % 2) std::this_thread::yield();  // now and then, let the release come first
        signal.acquire();
        seen += written == round;
    }
    releaser.join();
    EXPECT_EQ(seen, rounds);
}

}  // namespace
