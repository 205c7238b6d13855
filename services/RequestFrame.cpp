// SPDX-License-Identifier: Apache-2.0
#include "services/RequestFrame.h"

#include "model/JsonGrammar.h"
#include "model/StoredSession.h"
#include "platform/RandomUuid.h"
#include "services/BackendBaseUrl.h"
#include "services/SaveKeys.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <mutex>
#include <optional>
#include <vector>

namespace {

// True when the reading of the top value has used every token of the document: nothing but
// white space follows it.
bool atEnd(simdjson::ondemand::document& document) {
    return document.current_location().error() == simdjson::OUT_OF_BOUNDS;
}

// The backend's refusal of a session, noted on the session's thread, taken on the caller's.
std::atomic<bool> sessionRefused{false};
std::mutex observerMutex;
std::function<void()> refusalObserver;
thread_local int exchangesUnderWay = 0;

FrameRequest request(const Operation& operation) {
    FrameRequest request;
    request.method = methodName(operation.method);
    request.signedInOperation = operation.userHeader == UserHeader::actor;
    request.keyed = takesIdempotencyKey(operation);
    return request;
}

}  // namespace

FrameRequest FrameRequest::to(const Operation& operation, std::initializer_list<PathPiece> pieces) {
    std::vector<std::int64_t> values;
    values.reserve(pieces.size());
    for (const PathPiece& piece : pieces) values.push_back(piece.value);
    FrameRequest made = request(operation);
    made.path = operation.pathWith(values);
    return made;
}

FrameRequest FrameRequest::with(const Operation& operation, std::string body) {
    FrameRequest made = request(operation);
    made.path = operation.pathWith({});
    made.body = std::move(body);
    return made;
}

FrameRequest& FrameRequest::withSession(std::string token) & {
    session = std::move(token);
    return *this;
}

FrameRequest FrameRequest::withSession(std::string token) && {
    session = std::move(token);
    return std::move(*this);
}

FrameRequest& FrameRequest::actingUser(UserId id) & {
    idUsuario = id.value;
    return *this;
}

FrameRequest FrameRequest::actingUser(UserId id) && {
    idUsuario = id.value;
    return std::move(*this);
}

FrameRequest& FrameRequest::timeoutAfter(std::chrono::milliseconds interval) & {
    timeout = interval;
    return *this;
}

FrameRequest FrameRequest::timeoutAfter(std::chrono::milliseconds interval) && {
    timeout = interval;
    return std::move(*this);
}

namespace request_frame_detail {

std::string idempotencyKey(const FrameRequest& request) {
    if (!request.keyed) return {};
    if (SaveKeys* keys = SaveKeys::inUse())
        return keys->keyFor(request.method, request.path, request.body);
    return randomUuid();
}

std::string sessionOf(const FrameRequest& request) {
    return request.session             ? *request.session
           : request.signedInOperation ? StoredSession::token()
                                       : std::string();
}

bool send(const FrameRequest& request, const std::string& key, const Revalidation& revalidation,
          const HttpSession::Completion& completion, std::chrono::milliseconds delay) {
    std::optional<std::string> base = backendBaseUrl();
    if (!base) return false;
    HttpRequest http;
    http.url = std::move(*base);
    http.url += request.path;
    http.method = request.method;
    http.headers.reserve(6);
    http.headers.push_back({"Content-Type", "application/json"});
    if (request.idUsuario)
        http.headers.push_back({"idUsuario", std::to_string(*request.idUsuario)});
    const std::string token = sessionOf(request);
    if (!token.empty()) http.headers.push_back({"Authorization", "Bearer " + token});
    if (!key.empty()) http.headers.push_back({"Idempotency-Key", key});
    revalidation.addHeaders(http.headers);
    if (request.method != "GET") http.body = request.body;
    http.timeout = request.timeout;
    http.delay = delay;
    HttpSession::shared().start(std::move(http), completion);
    return true;
}

std::optional<std::chrono::milliseconds> stillRunningWait(const HttpResponse& response) {
    if (response.status != 409) return std::nullopt;
    const std::optional<std::string_view> after = response.header("Retry-After");
    if (!after) return std::nullopt;
    long long seconds = -1;
    const auto [end, error] =
        std::from_chars(after->data(), after->data() + after->size(), seconds);
    if (error != std::errc() || end != after->data() + after->size() || seconds < 0)
        return std::nullopt;
    return std::min(std::chrono::milliseconds(std::chrono::seconds(std::min(seconds, 3600LL))),
                    longestKeyedWait);
}

// Bodies up to this size (the most the session takes room for at once; 100,000 clients are 33 MB)
// are read with a parser the thread keeps from one body to the next, so that a read neither
// allocates the parser's buffers nor faults their pages in again. Its buffers grow to the
// biggest body read, about 5.7 times its size in address space (4 bytes of structure index and
// 5/3 of a byte of text per byte of body); what that body touched stays resident, about once
// its size for a list of clients (33 MB after 100,000 of them). A bigger body gets a parser of
// its own, freed after it.
constexpr std::size_t keptParserLimit = 64 << 20;

BodyRead readBody(std::string& body, const std::function<bool(simdjson::ondemand::value)>& reader) {
    if (!body.empty()) {
        // The session leaves room for the padding (HttpResponse), so this does not copy the body.
        body.reserve(body.size() + simdjson::SIMDJSON_PADDING);
        thread_local simdjson::ondemand::parser kept;
        std::optional<simdjson::ondemand::parser> own;
        simdjson::ondemand::parser& parser = body.size() <= keptParserLimit ? kept : own.emplace();
        simdjson::ondemand::document document;
        simdjson::padded_string_view json(body.data(), body.size(), body.capacity());
        simdjson::ondemand::value value;
        if (!parser.iterate(json).get(document) && !document.get_value().get(value) &&
            reader(value) && atEnd(document))
            return BodyRead::read;
    }
    // Not read: a full validation tells a body of another shape from one that is not JSON.
    simdjson::dom::parser validator;
    const simdjson::error_code error = validator.parse(body.data(), body.size()).error();
    if (!error) return BodyRead::otherShape;
    // simdjson also refuses JSON it cannot hold (an integer beyond 64 bits, nesting deeper than
    // 1024 levels); for those the grammar alone decides.
    if ((error == simdjson::NUMBER_ERROR || error == simdjson::DEPTH_ERROR) && isJsonText(body))
        return BodyRead::otherShape;
    std::printf("JSON Error %s\n", simdjson::error_message(error));
    std::fflush(stdout);
    return BodyRead::notJson;
}

void noteSessionRefused() { sessionRefused.store(true); }

ExchangeUnderWay::ExchangeUnderWay() { ++exchangesUnderWay; }

ExchangeUnderWay::~ExchangeUnderWay() {
    --exchangesUnderWay;
    if (!sessionRefused.load()) return;
    std::function<void()> observer;
    {
        const std::lock_guard lock(observerMutex);
        observer = refusalObserver;
    }
    if (observer) observer();
}

}  // namespace request_frame_detail

void RequestFrame::onSessionRefused(std::function<void()> observer) {
    const std::lock_guard lock(observerMutex);
    refusalObserver = std::move(observer);
}

bool RequestFrame::takeSessionRefusal() { return sessionRefused.exchange(false); }

bool RequestFrame::exchangeUnderWay() { return exchangesUnderWay > 0; }
