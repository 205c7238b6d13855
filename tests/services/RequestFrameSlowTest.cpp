// SPDX-License-Identifier: Apache-2.0
#include "services/RequestFrame.h"

#include "tests/support/TestBackend.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

// Sends a flag exchange to a backend that never answers; returns how long the caller was blocked.
Clock::duration blockedFor(const FrameRequest& request, bool& result) {
    TestBackend backend;
    backend.useAsBackend();
    backend.on(request.method, request.path).neverAnswer();
    const auto start = Clock::now();
    result = RequestFrame::exchange(request, true, {.failed = [](bool& ok) { ok = false; }});
    const auto blocked = Clock::now() - start;
    EXPECT_TRUE(backend.waitForRequest(0)) << "the request reached the backend";
    return blocked;
}

TEST(RequestFrameTimeout, AnUnansweredRequestFailsAfterThirtySeconds) {
    bool result = true;
    const auto blocked = blockedFor(FrameRequest::to(api::getClientsCenter, {CenterId(3)}), result);
    EXPECT_FALSE(result);
    EXPECT_GE(blocked, std::chrono::seconds(30));
    EXPECT_LT(blocked, std::chrono::seconds(35));
}

TEST(RequestFrameTimeout, AShorterTimeoutEndsSooner) {
    bool result = true;
    const auto blocked = blockedFor(
        FrameRequest::with(api::createPayment, "{}").timeoutAfter(std::chrono::seconds(2)), result);
    EXPECT_FALSE(result);
    EXPECT_GE(blocked, std::chrono::seconds(2));
    EXPECT_LT(blocked, std::chrono::seconds(5));
}

}  // namespace
