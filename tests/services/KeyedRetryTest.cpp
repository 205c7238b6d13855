// SPDX-License-Identifier: Apache-2.0
// A keyed write whose first request is still running on the backend (409 with Retry-After) is
// sent again with its key once the wait has passed, a bounded number of times, while the
// session goes on with other exchanges; a 409 without Retry-After is the operation's own.

#include <gmock/gmock.h>

#include <chrono>
#include <future>
#include <optional>
#include <string>

#include "services/EquipmentsService.h"
#include "services/RequestFrame.h"
#include "tests/services/ServiceTestSupport.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Ends in the id of the equipment that removeItem builds; the two must agree or the script is
// never reached.
const std::string item = "/api/equipamiento/3";
// Only explains the refusal. The decision to wait rests on the status and the Retry-After header,
// not on this text.
const std::string stillRunning =
    R"({"error": "the request of this Idempotency-Key is still running"})";

class KeyedRetryTest : public ServiceTest {
protected:
    // Static, so it can be handed to std::async without the fixture, and it builds its own
    // equipment for each call.
    static EquipmentRemoval removeItem() {
        return EquipmentsService::deleteEquipment(
            UserId(7), std::make_shared<Equipment>(3, 12, "Remo", "Sala 1"));
    }
};

TEST_F(KeyedRetryTest, TheWriteIsSentAgainWithItsKeyOnceTheWaitHasPassed) {
    backend.on("DELETE", item)
        .reply(409, stillRunning)
        .header("Retry-After", "1")
        .thenReply(200, "{}");
    backend.on("GET", "/api/equipamiento/centro/4").reply(200, "[]");
    const auto started = Clock::now();
    // Runs on another thread because the removal blocks for the whole wait, during which this
    // thread makes its own request.
    std::future<EquipmentRemoval> removal = std::async(std::launch::async, removeItem);
    // Holds the GET back until the first DELETE has arrived, which fixes the order checked at the
    // end: DELETE, GET, DELETE.
    ASSERT_TRUE(backend.waitForRequest(0));
    // While the write waits, the session serves another exchange at once.
    const auto listed = EquipmentsService::getEquipmentsForCenter(CenterId(4), UserId(7));
    EXPECT_TRUE(listed);
    EXPECT_LT(Clock::now() - started, 1s);
    EXPECT_EQ(removal.get(), EquipmentRemoval::removed);
    // Together with the limit above, this shows that the GET finished inside the one-second wait
    // and that the second DELETE did not go out early.
    EXPECT_GE(Clock::now() - started, 1s);

    const auto requests = backend.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].method, "DELETE");
    EXPECT_EQ(requests[1].method, "GET");
    EXPECT_EQ(requests[2].method, "DELETE");
    // Checked first because two missing headers would also compare equal.
    ASSERT_TRUE(requests[0].header("Idempotency-Key"));
    EXPECT_EQ(requests[2].header("Idempotency-Key"), requests[0].header("Idempotency-Key"));
}

TEST_F(KeyedRetryTest, A409WithoutRetryAfterIsTheOperationsOwnRefusal) {
    backend.on("DELETE", item).reply(409, R"({"error": "pending reservations"})");
    EXPECT_EQ(removeItem(), EquipmentRemoval::hasPendingReservations);
    EXPECT_EQ(backend.requests().size(), 1u);
}

TEST_F(KeyedRetryTest, TheWaitsAreBounded) {
    // Every send gets the same answer, so only the bound ends the loop; the zero wait keeps the
    // test quick.
    backend.on("DELETE", item).reply(409, stillRunning).header("Retry-After", "0");
    EXPECT_EQ(removeItem(), EquipmentRemoval::hasPendingReservations);
    const auto requests = backend.requests();
    // The first send plus one for each allowed wait. After that the last 409 is read as the
    // operation's own refusal.
    ASSERT_EQ(requests.size(), 1u + request_frame_detail::mostKeyedWaits);
    for (const RecordedRequest& request : requests) {
        EXPECT_EQ(request.header("Idempotency-Key"), requests[0].header("Idempotency-Key"));
    }
}

TEST_F(KeyedRetryTest, AnUnkeyedRequestIsNotSentAgain) {
    backend.on("GET", "/api/equipamiento/centro/4").reply(409, "{}").header("Retry-After", "0");
    const auto listed = EquipmentsService::getEquipmentsForCenter(CenterId(4), UserId(7));
    EXPECT_FALSE(listed);
    // The 409 reaches the caller unchanged, since a read carries no key to repeat it under.
    EXPECT_EQ(listed.status(), 409);
    EXPECT_EQ(backend.requests().size(), 1u);
}

TEST(StillRunningWait, IsTheRetryAfterOfA409CutToTheLongestWait) {
    const struct {
        long status;
        std::optional<std::string> retryAfter;
        // No value means do not wait and let the operation read the answer. That differs from 0
        // ms, which means send again at once.
        std::optional<std::chrono::milliseconds> wait;
    } cases[] = {
        {409, "1", 1000ms},
        {409, "0", 0ms},
        {409, "3", 3000ms},
        {409, "3600", request_frame_detail::longestKeyedWait},
        {409, "99999999999999999999", std::nullopt},
        {409, "-1", std::nullopt},
        {409, "1.5", std::nullopt},
        {409, "Wed, 21 Oct 2015 07:28:00 GMT", std::nullopt},
        {409, std::nullopt, std::nullopt},
        {503, "1", std::nullopt},
        {429, "1", std::nullopt},
    };
    // Too long a wait is cut, as with 3600, but a number too large to be read gives no wait at all
    // instead of the longest one.
    for (const auto& [status, retryAfter, wait] : cases) {
        HttpResponse response;
        response.status = status;
        if (retryAfter) response.headers.push_back({"Retry-After", *retryAfter});
        EXPECT_EQ(request_frame_detail::stillRunningWait(response), wait)
            << status << " " << retryAfter.value_or("none");
    }
}

}  // namespace
