// SPDX-License-Identifier: Apache-2.0
#include "services/RequestFrame.h"

#include "model/IdAnswer.h"
#include "services/BackendBaseUrl.h"
#include "tests/support/TestBackend.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <limits>
#include <stdexcept>

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Operations of these tests alone, on paths the backend has none of.
constexpr Operation postFlag{"flag", HttpMethod::post, "/flag", UserHeader::none};
constexpr Operation getFlag{"flag", HttpMethod::get, "/flag", UserHeader::none};
constexpr Operation postId{"id", HttpMethod::post, "/id", UserHeader::none};
constexpr Operation getList{"list", HttpMethod::get, "/list", UserHeader::none};

// A record-like result: the frame's users hand it a shared record and expect the very same one
// back.
struct Numbered {
    // Neither 0 nor an id used in the answers, so a record still at -5 was not touched at all.
    std::int64_t id = -5;
};
using NumberedRef = std::shared_ptr<Numbered>;

// Sets 0 on failure and does nothing on success, since there the reader supplies the id.
const AnswerHandling<NumberedRef> idZeroOnFailure = {
    .succeeded = {},
    .failed = [](NumberedRef& record) { record->id = 0; },
};

// The id returned tells three outcomes apart: the answer's own number when it was read, 0 when the
// exchange failed or the body had another shape, and -5 when the body was not JSON.
NumberedRef exchangeReadingId(const FrameRequest& request) {
    return RequestFrame::exchange(request, std::make_shared<Numbered>(), idZeroOnFailure,
                                  readIdUsuarioAnswer,
                                  [](NumberedRef& record, std::int64_t id) { record->id = id; });
}

// Starts from false and has no failed handler, so true can come from the succeeded handler alone.
// No reader is passed, so the body plays no part.
bool exchangeFlag(const FrameRequest& request) {
    return RequestFrame::exchange(request, false, {.succeeded = [](bool& done) { done = true; }});
}

// Starts from an empty list with neither handler set. A failure and an empty answer therefore look
// alike here, and tests that must tell them apart also capture the console.
std::vector<std::int64_t> exchangeList(const FrameRequest& request) {
    return RequestFrame::exchange(
        request, std::vector<std::int64_t>{}, {},
        [](simdjson::ondemand::value value) -> std::optional<std::vector<std::int64_t>> {
            simdjson::ondemand::array array;
            // get returns an error code that is nonzero on failure, so this branch is taken when
            // the value is not an array.
            if (value.get_array().get(array)) return std::nullopt;
            std::vector<std::int64_t> numbers;
            for (auto element : array) {
                std::int64_t number;
                // One bad element gives up the whole list; the numbers gathered so far are dropped
                // with the local vector.
                if (element.get_int64().get(number)) return std::nullopt;
                numbers.push_back(number);
            }
            return numbers;
        });
}

class RequestFrameTest : public ::testing::Test {
protected:
    // Runs before each test of this fixture, so a base URL left in the environment by an earlier
    // test is replaced.
    void SetUp() override { backend.useAsBackend(); }
    TestBackend backend;
};

TEST_F(RequestFrameTest, GetSendsContentTypeThenUserIdAndAcceptEncodingAndNothingElseOfOurs) {
    backend.on("GET", "/api/centros/usuario/7").reply(200, "[]");
    exchangeList(FrameRequest::to(api::getCenter, {UserId(7)}).actingUser(UserId(7)));

    ASSERT_EQ(backend.requests().size(), 1u);
    const RecordedRequest request = backend.requests()[0];
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.path, "/api/centros/usuario/7");
    // Host is the one header HTTP/1.1 itself requires; everything after it is ours.
    EXPECT_THAT(request.headerNames(),
                ElementsAre("Host", "Content-Type", "idUsuario", "Accept-Encoding"));
    EXPECT_EQ(request.header("Accept-Encoding"), "gzip");
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    EXPECT_EQ(request.header("idUsuario"), "7");
    EXPECT_EQ(request.body, "");
}

TEST_F(RequestFrameTest, PostWithoutUserSendsOnlyContentTypeAndTheBodyAsGiven) {
    // Long enough that libcurl would ask for "Expect: 100-continue" if we let it.
    nlohmann::json record = {{"email", "ana@example.com"}, {"password", std::string(3000, 'x')}};
    // Indented on purpose: the comparison with the received body below would fail if the frame
    // parsed the text and wrote it again in compact form.
    const std::string body = record.dump(4);
    backend.on("POST", "/api/credenciales/login").reply(200, R"({"idUsuario": 3})");

    NumberedRef result = exchangeReadingId(FrameRequest::with(api::login, body));

    EXPECT_EQ(result->id, 3);
    ASSERT_EQ(backend.requests().size(), 1u);
    const RecordedRequest request = backend.requests()[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_THAT(request.headerNames(), ElementsAre("Host", "Content-Type", "Content-Length"));
    // The length counts the bytes of the indented text, the same string that was handed in.
    EXPECT_EQ(request.header("Content-Length"), std::to_string(body.size()));
    EXPECT_EQ(request.body, body);
}

TEST_F(RequestFrameTest, PutCarriesItsMethodBodyAndUser) {
    backend.on("PUT", "/api/abonados/actualizar").reply(200);
    EXPECT_TRUE(exchangeFlag(
        FrameRequest::with(api::updateClient, "{\n    \"a\": 1\n}").actingUser(UserId(-3))));

    const RecordedRequest request = backend.requests().at(0);
    EXPECT_EQ(request.method, "PUT");
    EXPECT_THAT(request.headerNames(), ElementsAre("Host", "Content-Type", "idUsuario",
                                                   "Idempotency-Key", "Content-Length"));
    EXPECT_EQ(request.header("idUsuario"), "-3");
    EXPECT_EQ(request.body, "{\n    \"a\": 1\n}");
}

TEST_F(RequestFrameTest, PathPiecesAreFilledInWithIdsAsDecimalText) {
    const struct {
        std::int64_t id;
        const char* path;
    } cases[] = {
        {-1, "/api/centros/usuario/-1"},
        {0, "/api/centros/usuario/0"},
        {42, "/api/centros/usuario/42"},
        {std::numeric_limits<std::int64_t>::max(), "/api/centros/usuario/9223372036854775807"},
        {std::numeric_limits<std::int64_t>::min(), "/api/centros/usuario/-9223372036854775808"},
    };
    for (const auto& c : cases) {
        // None of these paths is scripted, so the backend answers 404 and the flag is ignored. The
        // request is recorded all the same, and that is what the test reads.
        exchangeFlag(FrameRequest::to(api::getCenter, {c.id}).actingUser(UserId(1)));
    }
    const auto requests = backend.requests();
    // Must stop the test on a mismatch, because the loop below uses one index for both the
    // requests and the cases.
    ASSERT_EQ(requests.size(), std::size(cases));
    for (std::size_t i = 0; i < requests.size(); ++i) EXPECT_EQ(requests[i].path, cases[i].path);

    // This operation takes three pieces, filled in from left to right; leaving out the year makes
    // the count wrong and throws below.
    exchangeFlag(FrameRequest::to(api::getPendingPayments, {CenterId(3), 12, 2024}));
    EXPECT_EQ(backend.requests().back().path, "/api/pagos/pendientes/3/12/2024");
    // A request whose pieces do not fit its operation is never sent.
    EXPECT_THROW(FrameRequest::to(api::getPendingPayments, {CenterId(3), 12}),
                 std::invalid_argument);
    // Five cases plus the one pending-payments request make six; the throwing call added none.
    EXPECT_EQ(backend.requests().size(), std::size(cases) + 1);
}

TEST_F(RequestFrameTest, OnlyStatus200Succeeds) {
    const struct {
        int status;
        bool flag;
        std::int64_t id;
    } cases[] = {{200, true, 9},  {201, false, 0}, {204, false, 0}, {301, false, 0},
                 {401, false, 0}, {404, false, 0}, {500, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        // The body holds a usable id under each status, so the status alone decides. With 201 the
        // flag stays false and the id becomes 0, although a 9 was there to read.
        backend.on("POST", "/flag").reply(c.status, R"({"idUsuario": 9})");
        backend.on("POST", "/id").reply(c.status, R"({"idUsuario": 9})");
        EXPECT_EQ(exchangeFlag(FrameRequest::with(postFlag, "{}")), c.flag);
        EXPECT_EQ(exchangeReadingId(FrameRequest::with(postId, "{}"))->id, c.id);
    }
}

TEST_F(RequestFrameTest, FlagIsTrueOnAnEmpty200BodyWhichIsNeverRead) {
    backend.on("POST", "/api/equipamiento/crear").reply(200, "");
    // Reading this text as JSON would print an error line, so the empty console below shows that
    // the body was left alone.
    backend.on("POST", "/api/equipamiento/reservar").reply(200, "this is not JSON");
    ::testing::internal::CaptureStdout();
    EXPECT_TRUE(exchangeFlag(FrameRequest::with(api::createEquipment, "{}")));
    EXPECT_TRUE(exchangeFlag(FrameRequest::with(api::createReservationForEquipment, "{}")));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

TEST_F(RequestFrameTest, Non200AnswersPrintNothingAndTheirBodyIsNotRead) {
    backend.on("GET", "/list").reply(500, "not JSON at all");
    ::testing::internal::CaptureStdout();
    // An empty list is also the starting value and proves little by itself; the silent console is
    // what shows the body was not parsed.
    EXPECT_TRUE(exchangeList(FrameRequest::to(getList)).empty());
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

// A 200 body that is not JSON prints one line and keeps the starting result; a 200 body that is
// JSON of another shape is the failure result, silently.
TEST_F(RequestFrameTest, BodiesThatAreNotJsonPrintOneLineAndKeepTheStartingResult) {
    // The json member says whether the whole text is JSON, not whether it holds an id. Several
    // bodies have a readable 4 ahead of the broken part, such as {"idUsuario": 4}{}, and must
    // still leave the record at -5. Among the valid ones, 99999999999999999999 does not fit in 64
    // bits, and the 1500 nested arrays are valid but not an object, so both give 0.
    const struct {
        std::string body;
        bool json;
    } cases[] = {
        {"", false},
        {"plain text", false},
        {"{\"idUsuario\": 4", false},
        {"{\"idUsuario\": 4} trailing", false},
        {"{\"idUsuario\": 4}{}", false},
        {"{\"idUsuario\": 4}}", false},
        {"{'idUsuario': 4}", false},
        {"\xff\xfe{}", false},
        {"{\"idUsuario\": 4, \"other\": (}", false},
        {"{\"other\": {\"a\": [1,}}, \"idUsuario\": 4}", false},
        {"42", true},
        {"\"text\"", true},
        {"null", true},
        {"[{\"idUsuario\": 4}]", true},
        {"{\"idUsuario\": \"4\"}", true},
        {"{\"idUsuario\": 99999999999999999999}", true},
        {std::string(1500, '[') + std::string(1500, ']'), true},
        {"{\"other\": 4}", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        backend.on("POST", "/id").reply(200, c.body);
        ::testing::internal::CaptureStdout();
        NumberedRef result = exchangeReadingId(FrameRequest::with(postId, "{}"));
        const std::string printed = ::testing::internal::GetCapturedStdout();
        if (c.json) {
            EXPECT_EQ(result->id, 0) << "another shape is a failure";
            EXPECT_EQ(printed, "");
        } else {
            EXPECT_EQ(result->id, -5) << "the starting result is kept";
            EXPECT_THAT(printed, ::testing::StartsWith("JSON Error "));
            // The prefix and the newline alone take 12 characters; anything longer means the line
            // also carries a message.
            EXPECT_GT(printed.size(), std::string("JSON Error \n").size());
            EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
            EXPECT_EQ(printed.back(), '\n');
        }
    }
}

TEST_F(RequestFrameTest, ListReadKeepsBackendOrderAndFailsWhole) {
    // The space before the array and the newline after it are legal JSON whitespace and must not
    // make the read fail.
    backend.on("GET", "/list").reply(200, " [3, 1, 2]\n");
    EXPECT_THAT(exchangeList(FrameRequest::to(getList)), ElementsAre(3, 1, 2));

    // The 3 and the 1 are read before "two" fails, yet neither may show up in the result.
    backend.on("GET", "/list").reply(200, "[3, 1, \"two\"]");
    EXPECT_TRUE(exchangeList(FrameRequest::to(getList)).empty());

    backend.on("GET", "/list").reply(200, "not json");
    ::testing::internal::CaptureStdout();
    EXPECT_TRUE(exchangeList(FrameRequest::to(getList)).empty());
    EXPECT_THAT(::testing::internal::GetCapturedStdout(), ::testing::StartsWith("JSON Error "));
}

// The one operation that both sets its flag and reads the body: a body it cannot use leaves the
// flag true.
TEST_F(RequestFrameTest, FlagAndReadTogether) {
    // The id goes into a record outside the exchange, because the exchange's own result is the
    // flag. The lambda given last ignores that flag and writes to this record.
    auto created = std::make_shared<Numbered>();
    const auto exchange = [&] {
        return RequestFrame::exchange(FrameRequest::with(api::createClient, "{}"), false,
                                      {.succeeded = [](bool& done) { done = true; }},
                                      readIdAbonadoAnswer,
                                      [created](bool&, std::int64_t id) { created->id = id; });
    };
    backend.on("POST", "/api/abonados/crear").reply(200, R"({"idAbonado": 12})");
    EXPECT_TRUE(exchange());
    EXPECT_EQ(created->id, 12);

    // Put back to the starting value, so that an id left by the previous exchange cannot pass for
    // one written by the next.
    created->id = -5;
    backend.on("POST", "/api/abonados/crear").reply(200, R"({"idAbonado": "12"})");
    EXPECT_TRUE(exchange());
    EXPECT_EQ(created->id, -5);

    backend.on("POST", "/api/abonados/crear").reply(200, "");
    ::testing::internal::CaptureStdout();
    EXPECT_TRUE(exchange());
    EXPECT_THAT(::testing::internal::GetCapturedStdout(), ::testing::StartsWith("JSON Error "));
    EXPECT_EQ(created->id, -5);

    // A 201 runs neither the succeeded handler nor the reader: the flag stays false and the 12 in
    // the body is not stored.
    backend.on("POST", "/api/abonados/crear").reply(201, R"({"idAbonado": 12})");
    EXPECT_FALSE(exchange());
    EXPECT_EQ(created->id, -5);
}

TEST_F(RequestFrameTest, TheResultIsTheVeryRecordPassedIn) {
    backend.on("POST", "/id").reply(200, R"({"idUsuario": 77})");
    auto record = std::make_shared<Numbered>();
    NumberedRef result = RequestFrame::exchange(
        FrameRequest::with(postId, "{}"), record, idZeroOnFailure, readIdUsuarioAnswer,
        [](NumberedRef& r, std::int64_t id) { r->id = id; });
    // Compares addresses, not contents: callers holding the original pointer must see the new id,
    // which a returned copy would not give them.
    EXPECT_EQ(result.get(), record.get());
    EXPECT_EQ(record->id, 77);
}

TEST_F(RequestFrameTest, AConnectionClosedWithoutAnswerIsAFailure) {
    backend.on("POST", "/id").closeWithoutAnswer();
    EXPECT_EQ(exchangeReadingId(FrameRequest::with(postId, "{}"))->id, 0);
    // Shows that the request did arrive, so the failure above comes from the missing answer and
    // not from a failed connection.
    ASSERT_TRUE(backend.waitForRequest(0));
}

TEST_F(RequestFrameTest, ABackendThatIsGoneIsAFailure) {
    std::string url;
    {
        // Destroyed at the end of this block, which closes its listening socket. The URL is well
        // formed but nobody listens there any more.
        TestBackend gone;
        url = gone.url();
    }
    ::setenv("CENTRO_BACKEND_URL", url.c_str(), 1);
    EXPECT_EQ(exchangeReadingId(FrameRequest::with(postId, "{}"))->id, 0);
    EXPECT_FALSE(exchangeFlag(FrameRequest::to(getFlag)));
}

TEST_F(RequestFrameTest, ARefusedBaseUrlSendsNothingAndFails) {
    // Scripted to succeed, so a request that got through in spite of the bad URL would turn the
    // flag true and be noticed.
    backend.on("GET", "/flag").reply(200);
    const std::string port = std::to_string(backend.port());
    for (const std::string& url :
         std::vector<std::string>{"ftp://127.0.0.1:" + port, "127.0.0.1:" + port, "not a url"}) {
        SCOPED_TRACE(url);
        ::setenv("CENTRO_BACKEND_URL", url.c_str(), 1);
        EXPECT_FALSE(exchangeFlag(FrameRequest::to(getFlag)));
        EXPECT_EQ(exchangeReadingId(FrameRequest::with(postId, "{}"))->id, 0);
    }
    // Counts connections and not requests, so even a connection opened and dropped without a
    // request would fail this.
    EXPECT_EQ(backend.connectionCount(), 0u);

    // The same process succeeds again once the variable holds a usable URL, so a refusal does not
    // stick.
    backend.useAsBackend();
    EXPECT_TRUE(exchangeFlag(FrameRequest::to(getFlag)));
}

TEST_F(RequestFrameTest, ExchangesReuseOneConnection) {
    backend.on("GET", "/flag").reply(200);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(exchangeFlag(FrameRequest::to(getFlag)));
    // The count starts at 0 because the fixture makes a new backend for each test; five separate
    // connections would give 5.
    EXPECT_EQ(backend.connectionCount(), 1u);
}

// Needs no backend, as nothing is sent. Plain http is refused for a named host, giving nullopt,
// but accepted for localhost; https is accepted for the named host.
TEST(BackendBaseUrl, TheEnvironmentOverridesTheBuiltInUrl) {
    ::setenv("CENTRO_BACKEND_URL", "https://centro.example.org", 1);
    EXPECT_EQ(backendBaseUrl(), "https://centro.example.org");
    ::setenv("CENTRO_BACKEND_URL", "http://centro.example.org", 1);
    EXPECT_EQ(backendBaseUrl(), std::nullopt);
    ::setenv("CENTRO_BACKEND_URL", "http://localhost:9000", 1);
    EXPECT_EQ(backendBaseUrl(), "http://localhost:9000");
}

}  // namespace
