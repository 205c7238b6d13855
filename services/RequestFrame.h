// SPDX-License-Identifier: Apache-2.0
#pragma once
// The request frame: the one way any service operation reaches the backend.
//
// An operation describes its request (its entry in the operations table, the pieces of its path
// or its body, the acting user) and what becomes of its result; the frame sends it through the
// process-wide HttpSession, blocks the caller on an AnswerSignal (services/AnswerSignal.h) until
// the completion has written the result, and returns the result. An installed AnswerWaiter
// (platform/AnswerWaiter.h) decides what the caller's thread does meanwhile. Only status 200 is
// success. Example, the centre lookup:
//
//   return RequestFrame::exchange(
//       FrameRequest::to(api::getCenter, {idUsuario}).actingUser(idUsuario),
//       Center::empty(),
//       {.failed = [](CenterRef& center) { center->idCentro = 0; }},
//       readCenter);
//
// and a flag operation:
//
//   return RequestFrame::exchange(
//       FrameRequest::with(api::createEquipment, equipment->jsonRepresentation())
//           .actingUser(idUser),
//       false, {.succeeded = [](bool& done) { done = true; }});

#include "model/Operations.h"
#include "model/TypedId.h"
#include "platform/AnswerWaiter.h"
#include "platform/HttpSession.h"
#include "services/AnswerSignal.h"
#include "services/Loaded.h"
#include "services/RequestTimeout.h"
#include "services/Revalidation.h"

#include <simdjson.h>

#include <atomic>
#include <chrono>
#include <concepts>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

// One piece of a request path: an id or a number, written as its decimal text (a negative one
// keeps its minus sign).
struct PathPiece {
    template <class Tag>
    PathPiece(TypedId<Tag> id) : value(id.value) {}
    template <std::signed_integral Integer>
    PathPiece(Integer number) : value(number) {}

    std::int64_t value;
};

// The request of one exchange. The URL is the backend base URL followed by the path; the headers
// are Content-Type: application/json, then, when a user is set, idUsuario: <id>, then, for an
// operation of a signed-in manager while a session token is stored (or one is given),
// Authorization: Bearer <token>, and last, for a write that takes one (takesIdempotencyKey,
// services/SaveKeys.h), Idempotency-Key: <key>, the key coming from the SaveKeys in use or made
// for this exchange. Without a token the request is sent exactly as before sessions.
struct FrameRequest {
    // The operation's method and its path with these pieces, in the pattern's order; no body.
    // Throws std::invalid_argument when the pattern has another number of pieces.
    static FrameRequest to(const Operation& operation,
                           std::initializer_list<PathPiece> pieces = {});
    // The operation's method and path (without pieces) with the body of one record.
    static FrameRequest with(const Operation& operation, std::string body);

    // Sends the idUsuario header with this id: the acting user, or the user an account
    // operation is for.
    FrameRequest& actingUser(UserId id) &;
    FrameRequest actingUser(UserId id) &&;
    // Sends this session instead of the stored one (empty: none), for a session not yet stored.
    FrameRequest& withSession(std::string token) &;
    FrameRequest withSession(std::string token) &&;
    // Replaces the standard timeout (standardRequestTimeout(), 30 seconds).
    FrameRequest& timeoutAfter(std::chrono::milliseconds interval) &;
    FrameRequest timeoutAfter(std::chrono::milliseconds interval) &&;

    std::string method;
    std::string path;
    std::optional<std::int64_t> idUsuario;
    bool signedInOperation = false;      // acts for the signed-in manager: carries its session
    std::optional<std::string> session;  // given instead of the stored session
    std::string body;                    // the pretty-printed JSON of one record; empty for GET
    bool keyed = false;                  // carries an Idempotency-Key
    std::chrono::milliseconds timeout = standardRequestTimeout();
};

// What an operation does to its result, besides reading the body.
template <class Result>
struct AnswerHandling {
    // On every HTTP answer, whatever its status, before the rest (for instance: take what the
    // body holds beside the result, or tell one refusal from another).
    std::function<void(Result&, const HttpResponse&)> answered = {};
    // On status 200, before the body is read (for instance: set the flag to true).
    std::function<void(Result&)> succeeded = {};
    // On failure: no answer, a status other than 200, or a 200 body that is JSON but not of the
    // shape the reader expects (for instance: set the record's id to 0).
    std::function<void(Result&)> failed = {};
    // On an answer whose status is not 200, after `failed`, with that status (for instance: tell
    // a conflict from other refusals).
    std::function<void(Result&, int status)> refused = {};
};

namespace request_frame_detail {
enum class BodyRead { read, otherShape, notJson };
// The Idempotency-Key of the request's exchange, the same for its resend; empty when it takes
// none.
std::string idempotencyKey(const FrameRequest& request);
// The session the request carries: the one it was given, or the stored one for an operation of
// the signed-in manager; empty for none.
std::string sessionOf(const FrameRequest& request);
// Hands the request, with `key` unless empty and the revalidation's headers, to the session,
// which starts it after `delay`; `completion` then runs once on the session's thread. Returns
// false, and never runs `completion`, when the backend base URL is refused.
bool send(const FrameRequest& request, const std::string& key, const Revalidation& revalidation,
          const HttpSession::Completion& completion,
          std::chrono::milliseconds delay = std::chrono::milliseconds(0));
// How long to wait before sending a keyed write again whose answer says that the first request
// of its key is still running (409 with Retry-After): the Retry-After seconds, at most
// longestKeyedWait; nothing for any other answer.
inline constexpr std::chrono::milliseconds longestKeyedWait{5000};
inline constexpr int mostKeyedWaits = 5;
std::optional<std::chrono::milliseconds> stillRunningWait(const HttpResponse& response);
// Reads a 200 body as JSON, fragments allowed: passes its top value to `reader` and checks that
// nothing but white space follows it. A body that is not JSON prints "JSON Error " and the
// reader's description as one line on stdout.
BodyRead readBody(std::string& body, const std::function<bool(simdjson::ondemand::value)>& reader);
// Notes that the backend refused the session of a signed-in manager's operation (any thread).
void noteSessionRefused();
// Marks an exchange under way on the calling thread; when it ends while a refusal is noted,
// the observer of RequestFrame::onSessionRefused is told.
class ExchangeUnderWay {
public:
    ExchangeUnderWay();
    ~ExchangeUnderWay();
    ExchangeUnderWay(const ExchangeUnderWay&) = delete;
    ExchangeUnderWay& operator=(const ExchangeUnderWay&) = delete;
};
}  // namespace request_frame_detail

class RequestFrame {
public:
    // An answer 401 to an operation of a signed-in manager means the backend no longer knows the
    // session. The frame notes it, and then calls `observer` on the caller's thread each time
    // an exchange has ended while the refusal is noted and not taken. One observer: a later
    // call replaces it.
    static void onSessionRefused(std::function<void()> observer);
    // True, once, when a refusal is noted; takes it (and those noted with it).
    static bool takeSessionRefusal();
    // Whether the calling thread is waiting in an exchange now.
    static bool exchangeUnderWay();

    // An exchange whose body is not read: `start` is the starting result, `handling` says what
    // success and failure do to it.
    template <class Result>
    static Result exchange(const FrameRequest& request, Result start,
                           const AnswerHandling<Result>& handling) {
        return run(request, std::move(start), handling, nullptr);
    }

    // An exchange whose 200 body is read by `reader`, a function of the shape
    // std::optional<T> reader(simdjson::ondemand::value), and put into the result by
    // `store(Result&, T&&)`. A body that is not JSON leaves the result as it stood after
    // `succeeded`; a body of another shape counts as a failure.
    template <class Result, class Reader, class Store>
    static Result exchange(const FrameRequest& request, Result start,
                           const AnswerHandling<Result>& handling, Reader reader, Store store) {
        return run(request, std::move(start), handling, [&](Result& result, std::string& body) {
            auto [outcome, answer] = readAnswer(body, reader);
            if (outcome == request_frame_detail::BodyRead::read) {
                store(result, std::move(*answer));
            } else if (outcome == request_frame_detail::BodyRead::otherShape && handling.failed) {
                handling.failed(result);
            }
        });
    }

    // How an exchange reads a 200 body with `reader`: the outcome, and the answer when read.
    // The body is the session's own string, which the reading may pad in place.
    template <class Reader>
    static auto readAnswer(std::string& body, Reader& reader) {
        using Answer =
            typename std::invoke_result_t<Reader&, simdjson::ondemand::value>::value_type;
        std::optional<Answer> answer;
        auto outcome = request_frame_detail::readBody(body, [&](simdjson::ondemand::value value) {
            answer = reader(value);
            return answer.has_value();
        });
        return std::pair{outcome, std::move(answer)};
    }

    // The same, with the answer read replacing the whole result.
    template <class Result, class Reader>
    static Result exchange(const FrameRequest& request, Result start,
                           const AnswerHandling<Result>& handling, Reader reader) {
        return exchange(
            request, std::move(start), handling, std::move(reader),
            [](Result& result, auto&& answer) { result = std::forward<decltype(answer)>(answer); });
    }

    // A read: the value `reader` (as above) makes of a 200 answer, or nothing with the answer's
    // status (services/Loaded.h).
    template <class Reader>
    static auto load(const FrameRequest& request, Reader reader) {
        using Answer =
            typename std::invoke_result_t<Reader&, simdjson::ondemand::value>::value_type;
        using Result = Loaded<Answer>;
        return exchange(
            request, Result::failed(0),
            {.succeeded = [](Result& result) { result = Result::failed(200); },
             .refused = [](Result& result, int status) { result = Result::failed(status); }},
            std::move(reader), [](Result& result, Answer&& answer) { result = std::move(answer); });
    }

private:
    template <class Result, class ReadBody>
    static Result run(const FrameRequest& request, Result start,
                      const AnswerHandling<Result>& handling, ReadBody readBody) {
        const request_frame_detail::ExchangeUnderWay underWay;
        Result result = std::move(start);
        AnswerSignal done;
        std::atomic<bool> answered{false};
        AnswerWaiter* const waiter = answerWaiter();
        const std::string key = request_frame_detail::idempotencyKey(request);
        const Revalidation revalidation(request, request_frame_detail::sessionOf(request));
        bool resent = false;
        int waits = 0;
        HttpSession::Completion completion;
        completion = [&](std::optional<HttpResponse> response) {
            // A keyed write that got no answer (the connection failed, was reset or closed, or
            // timed out, before a whole answer arrived) is sent once more with the same key: the
            // backend answers it as the first if that one was made, and makes it otherwise.
            if (!response && !key.empty() && !resent) {
                resent = true;
                if (request_frame_detail::send(request, key, revalidation, completion)) return;
            }
            // While the first request of the key is still running, the backend says when to ask
            // again; the session waits that long without holding anything up, a few times.
            if (response && !key.empty() && waits < request_frame_detail::mostKeyedWaits) {
                if (const auto wait = request_frame_detail::stillRunningWait(*response)) {
                    ++waits;
                    if (request_frame_detail::send(request, key, revalidation, completion, *wait))
                        return;
                }
            }
            revalidation.settle(response);
            if (response && handling.answered) handling.answered(result, *response);
            if (response && response->status == 401 && request.signedInOperation)
                request_frame_detail::noteSessionRefused();
            if (!response || response->status != 200) {
                if (handling.failed) handling.failed(result);
                if (response && handling.refused) handling.refused(result, response->status);
            } else {
                if (handling.succeeded) handling.succeeded(result);
                if constexpr (!std::is_null_pointer_v<ReadBody>) readBody(result, response->body);
            }
            answered.store(true, std::memory_order_release);
            if (waiter) waiter->answerArrived();
            // The last touch of anything the caller owns: the caller returns only after this.
            done.release();
        };
        if (!request_frame_detail::send(request, key, revalidation, completion)) {
            if (handling.failed) handling.failed(result);
            return result;
        }
        if (waiter) waiter->waitUntil(answered);
        done.acquire();
        return result;
    }
};
