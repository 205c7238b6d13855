// SPDX-License-Identifier: Apache-2.0
#include "platform/HttpSession.h"

#include "tests/support/TestBackend.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <latch>
#include <mutex>
#include <thread>

using ::testing::ElementsAre;

namespace {

// Drives the shared HttpSession against a TestBackend and checks both ends: what the completion
// receives and what the backend recorded. Most tests build an HttpRequest with request() and pass
// it to perform(), which makes the asynchronous start() blocking and returns the response, empty
// if the exchange failed, with the thread that delivered it. The session is shared by the whole
// process, so several tests check that one exchange leaves no trace in the next.
struct Outcome {
    std::optional<HttpResponse> response;
    std::thread::id thread;
};

// Blocks until the completion has run, which must happen exactly once: without it get() waits for
// ever, and the promise the lambda refers to is gone once this returns.
Outcome perform(HttpRequest request) {
    std::promise<Outcome> promise;
    auto future = promise.get_future();
    HttpSession::shared().start(std::move(request), [&](std::optional<HttpResponse> response) {
        promise.set_value({std::move(response), std::this_thread::get_id()});
    });
    return future.get();
}

// Leaves the headers and the timeout at their defaults, for the test to set before sending.
HttpRequest request(const TestBackend& backend, std::string method, const std::string& path,
                    std::string body = {}) {
    HttpRequest r;
    r.url = backend.url() + path;
    r.method = std::move(method);
    r.body = std::move(body);
    return r;
}

TEST(HttpSession, CompletesOnItsOwnThreadWithStatusAndBody) {
    TestBackend backend;
    backend.on("POST", "/made").reply(201, R"({"made": true})");
    Outcome outcome = perform(request(backend, "POST", "/made", "{}"));
    ASSERT_TRUE(outcome.response);
    EXPECT_EQ(outcome.response->status, 201);
    EXPECT_EQ(outcome.response->body, R"({"made": true})");
    // Completions run off the calling thread, so whatever they share with a test needs a promise,
    // a latch or a lock.
    EXPECT_NE(outcome.thread, std::this_thread::get_id());
}

TEST(HttpSession, SendsTheGivenHeadersInOrderAndNoneOfLibcurlsOwn) {
    TestBackend backend;
    backend.on("GET", "/h").reply(200);
    HttpRequest get = request(backend, "GET", "/h");
    // The names are in neither rising nor falling order, so any sorting would show. The empty
    // value is a case of its own: libcurl takes "Mid:" as a request to drop the header and needs
    // "Mid;" to send it empty.
    get.headers = {{"Zeta", "1"}, {"Alpha", "two words"}, {"Mid", ""}};
    ASSERT_TRUE(perform(get).response);

    // libcurl can add Expect: 100-continue to larger POST bodies by itself; a short body might not
    // show that this is held back.
    const std::string big(5000, 'b');
    backend.on("POST", "/h").reply(200);
    HttpRequest post = request(backend, "POST", "/h", big);
    post.headers = {{"Content-Type", "application/json"}};
    ASSERT_TRUE(perform(post).response);

    const auto requests = backend.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_THAT(requests[0].headerNames(), ElementsAre("Host", "Zeta", "Alpha", "Mid"));
    EXPECT_EQ(requests[0].header("Alpha"), "two words");
    EXPECT_EQ(requests[0].header("Mid"), "");
    // No Accept, no Expect: 100-continue, no User-Agent, no Accept-Encoding.
    EXPECT_THAT(requests[1].headerNames(), ElementsAre("Host", "Content-Type", "Content-Length"));
    EXPECT_EQ(requests[1].body, big);
}

// One request after another reuses the same handle and connection: each must arrive as it
// would on a handle of its own, whatever went before it (another method, other headers, a body).
TEST(HttpSession, EachRequestArrivesAsGivenWhateverCameBeforeIt) {
    struct Case {
        std::string method;
        std::string body;
        std::vector<HttpHeader> headers;
    };
    const HttpHeader json{"Content-Type", "application/json"};
    // The order matters. A GET after a PUT shows whether the method, body or Content-Type sticks,
    // the change from A to B whether an old header does, and the empty PUT after 13 bytes whether
    // an old length does.
    const std::vector<Case> cases = {
        {"PUT", R"({"put": 1})", {json, {"A", "1"}}},
        {"GET", "", {{"A", "1"}}},
        {"GET", "", {{"A", "1"}}},
        {"GET", "", {{"B", "2"}}},
        {"POST", "x", {json, {"B", "2"}}},
        {"POST", "a longer body", {json, {"B", "2"}}},
        {"PUT", "", {json}},
        {"GET", "", {}},
    };
    TestBackend backend;
    for (const char* method : {"GET", "POST", "PUT"}) backend.on(method, "/r").reply(200, "ok");
    for (const Case& given : cases) {
        HttpRequest sent = request(backend, given.method, "/r", given.body);
        sent.headers = given.headers;
        ASSERT_TRUE(perform(sent).response) << given.method;
    }

    const auto requests = backend.requests();
    // Must stop the test on a mismatch, since the loop below indexes requests by case.
    ASSERT_EQ(requests.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& given = cases[i];
        std::vector<std::string> names = {"Host"};
        for (const HttpHeader& header : given.headers) names.push_back(header.name);
        // POST and PUT announce a length even for an empty body, as in the seventh case. The whole
        // list of names is compared, so a header left over from an earlier request fails too.
        if (given.method != "GET") names.push_back("Content-Length");
        EXPECT_EQ(requests[i].method, given.method) << "request " << i;
        EXPECT_EQ(requests[i].headerNames(), names) << "request " << i;
        for (const HttpHeader& header : given.headers)
            EXPECT_EQ(requests[i].header(header.name), header.value) << "request " << i;
        EXPECT_EQ(requests[i].body, given.body) << "request " << i;
    }
}

TEST(HttpSession, MethodsOtherThanGetAndPostCarryTheirBody) {
    TestBackend backend;
    backend.on("PUT", "/p").reply(200, "put");
    Outcome outcome = perform(request(backend, "PUT", "/p", "{\"a\": 1}"));
    ASSERT_TRUE(outcome.response);
    EXPECT_EQ(outcome.response->body, "put");
    EXPECT_EQ(backend.requests().at(0).method, "PUT");
    EXPECT_EQ(backend.requests().at(0).body, "{\"a\": 1}");
}

TEST(HttpSession, NoAnswerIsNoResponse) {
    TestBackend backend;
    backend.on("GET", "/closed").closeWithoutAnswer();
    EXPECT_FALSE(perform(request(backend, "GET", "/closed")).response);

    std::string goneUrl;
    {
        // The backend's life ends with this block, before the request is made, so the URL names a
        // port where nothing is expected to answer.
        TestBackend gone;
        goneUrl = gone.url();
    }
    HttpRequest toNobody;
    toNobody.url = goneUrl + "/x";
    EXPECT_FALSE(perform(toNobody).response);
}

TEST(HttpSession, AnAnswerStillComingAtTheTimeoutIsNoResponse) {
    TestBackend backend;
    // A byte every 100 ms: the backend is never silent for long, but the answer would take 4 s.
    backend.on("GET", "/drip")
        .reply(200, std::string(40, 'x'))
        .drip(std::chrono::milliseconds(100));
    HttpRequest slow = request(backend, "GET", "/drip");
    // The limit is on the whole exchange. A limit on silence would not fire here, as the gaps are
    // only about 100 ms.
    slow.timeout = std::chrono::milliseconds(500);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(perform(slow).response);
    const auto took = std::chrono::steady_clock::now() - start;
    // The lower bound shows that the session did not give up early; the upper one allows for a
    // slow machine yet stays well below the 4 s of a full answer.
    EXPECT_GE(took, std::chrono::milliseconds(500));
    EXPECT_LT(took, std::chrono::milliseconds(1500));
}

TEST(HttpSession, AnAnswerCutOffByAResetIsNoResponse) {
    TestBackend backend;
    // The status has been promised along with 100000 bytes, so a part of the body must not be
    // passed off as a complete 200.
    backend.on("GET", "/reset").reply(200, std::string(100000, 'x')).resetHalfway();
    EXPECT_FALSE(perform(request(backend, "GET", "/reset")).response);
    // The session is not hurt: the next exchange on the same backend goes through.
    backend.on("GET", "/reset").reply(200, "whole");
    const Outcome next = perform(request(backend, "GET", "/reset"));
    ASSERT_TRUE(next.response);
    EXPECT_EQ(next.response->body, "whole");
}

TEST(HttpSession, AStatusWithoutBodyThatAnnouncesOneIsNoResponse) {
    TestBackend backend;
    backend.on("GET", "/none").reply(204);
    // An empty body is still a response. This exchange shows that the refusal below is due to the
    // announced body, not to the 204.
    const Outcome empty = perform(request(backend, "GET", "/none"));
    ASSERT_TRUE(empty.response);
    EXPECT_EQ(empty.response->status, 204);
    // Its five bytes would otherwise be taken for the start of the next answer.
    backend.on("GET", "/none").reply(204, "hello");
    EXPECT_FALSE(perform(request(backend, "GET", "/none")).response);
    backend.on("GET", "/next").reply(200, "next");
    const Outcome next = perform(request(backend, "GET", "/next"));
    ASSERT_TRUE(next.response);
    EXPECT_EQ(next.response->body, "next");
}

TEST(HttpSession, ManyRequestsAtOnceEachCompleteOnceWithTheirOwnAnswer) {
    TestBackend backend;
    constexpr int count = 24;
    for (int i = 0; i < count; ++i)
        backend.on("GET", "/n/" + std::to_string(i)).reply(200, std::to_string(i));

    std::mutex mutex;
    std::vector<int> completions(count, 0);
    std::vector<std::string> bodies(count);
    // Counts completions, not successes, so a failed request does not leave the test waiting.
    std::latch done(count);
    for (int i = 0; i < count; ++i) {
        // The index is captured by value because the loop moves on before the completion runs; the
        // rest is shared by reference and must last until the latch opens.
        HttpSession::shared().start(request(backend, "GET", "/n/" + std::to_string(i)),
                                    [&, i](std::optional<HttpResponse> response) {
                                        std::lock_guard lock(mutex);
                                        ++completions[i];
                                        if (response) bodies[i] = response->body;
                                        done.count_down();
                                    });
    }
    done.wait();
    // The last completion counts down while it still holds the mutex, so wait() can return before
    // that completion has let go.
    std::lock_guard lock(mutex);
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(completions[i], 1) << i;
        EXPECT_EQ(bodies[i], std::to_string(i)) << i;
    }
}

// At process exit a request still waiting is completed without a response, and the session
// stops cleanly.
TEST(HttpSessionDeathTest, ExitWithARequestInFlightCompletesItAndEndsCleanly) {
    // A forked child has only the thread that called fork, so it would lack the thread of a
    // session already running; this style starts the program afresh.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Waiting for the request to reach the backend makes sure it is in flight when std::exit
    // begins. The pattern is anchored at both ends, so a second completion or any other output on
    // stderr fails the test, as does an exit code other than 0.
    EXPECT_EXIT(
        {
            auto* backend = new TestBackend;  // left running: only the session is under test
            backend->on("GET", "/held").neverAnswer();
            HttpSession::shared().start(
                request(*backend, "GET", "/held"), [](const std::optional<HttpResponse>& response) {
                    std::fprintf(stderr, response ? "answered\n" : "no response\n");
                });
            backend->waitForRequest(0);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "^no response\n$");
}

}  // namespace
