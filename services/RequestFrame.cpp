#include "services/RequestFrame.h"

#include "model/StoredSession.h"
#include "services/BackendBaseUrl.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <optional>
#include <vector>

namespace {

// True when nothing but white space follows the document's top value.
bool endsWithTopValue(simdjson::ondemand::document& document, const std::string& body) {
    std::string_view whole;
    if (document.raw_json().get(whole)) return false;
    // The top value's raw text runs up to the next token, or to the end when there is none.
    return whole.data() + whole.size() == body.data() + body.size();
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

bool send(const FrameRequest& request, HttpSession::Completion completion) {
    std::optional<std::string> base = backendBaseUrl();
    if (!base) return false;
    HttpRequest http;
    http.url = *base + request.path;
    http.method = request.method;
    http.headers.push_back({"Content-Type", "application/json"});
    if (request.idUsuario)
        http.headers.push_back({"idUsuario", std::to_string(*request.idUsuario)});
    const std::string token = request.session             ? *request.session
                              : request.signedInOperation ? StoredSession::token()
                                                          : std::string();
    if (!token.empty()) http.headers.push_back({"Authorization", "Bearer " + token});
    if (request.method != "GET") http.body = request.body;
    http.timeout = request.timeout;
    HttpSession::shared().start(std::move(http), std::move(completion));
    return true;
}

// Bodies up to this size (10,000 clients are 3.3 MB) are read with a parser the thread keeps from
// one body to the next, so that a read does not allocate and fault in the parser's buffers
// again. Its buffers grow to the biggest body read: at most about 5.7 times this bound of
// address space (4 bytes of structure index and 5/3 of a byte of text per byte of body), of
// which what that body touched stays resident. A bigger body gets a parser of its own, freed
// after it.
constexpr std::size_t keptParserLimit = 4 << 20;

BodyRead readBody(std::string& body, const std::function<bool(simdjson::ondemand::value)>& reader) {
    if (!body.empty()) {
        // The session leaves room for the padding (HttpResponse), so this does not copy the body.
        body.reserve(body.size() + simdjson::SIMDJSON_PADDING);
        thread_local simdjson::ondemand::parser kept;
        std::optional<simdjson::ondemand::parser> own;
        simdjson::ondemand::parser& parser = body.size() <= keptParserLimit ? kept : own.emplace();
        simdjson::ondemand::document document;
        simdjson::padded_string_view json(body.data(), body.size(), body.capacity());
        if (!parser.iterate(json).get(document) && endsWithTopValue(document, body)) {
            document.rewind();
            simdjson::ondemand::value value;
            if (!document.get_value().get(value) && reader(value)) return BodyRead::read;
        }
    }
    // Not read: a full validation tells a body of another shape from one that is not JSON.
    simdjson::dom::parser validator;
    const simdjson::error_code error = validator.parse(body.data(), body.size()).error();
    if (!error) return BodyRead::otherShape;
    // simdjson also refuses JSON it cannot hold (an integer beyond 64 bits, nesting deeper than
    // 1024 levels); for those a reader without such limits decides.
    if ((error == simdjson::NUMBER_ERROR || error == simdjson::DEPTH_ERROR) &&
        nlohmann::json::accept(body))
        return BodyRead::otherShape;
    std::printf("JSON Error %s\n", simdjson::error_message(error));
    std::fflush(stdout);
    return BodyRead::notJson;
}

void await(std::counting_semaphore<>& done) { done.acquire(); }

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
