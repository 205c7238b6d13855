// SPDX-License-Identifier: Apache-2.0
#pragma once
// Routes from members of ServerOperations, one line each. The member's parameters say what the
// request must give: the user the idUsuario header names (a UserId first), ids and numbers from
// the path (the pattern's pieces, in order), or a body read by a reader of RequestBodies. The
// route answers 200 with the answer form of the member's result, or the JSON error of the first
// refusal: the header, then the path or the body, then the operation's own.
//
//   routes.add(api::getClientInformation, &ServerOperations::getClientInformation, clientAnswer);
//   routes.add(api::createClient, &ServerOperations::createClient, readClientBody,
//              idForm("idAbonado"));
//
// A list whose member hands its rows to a sink is written row by row as they are read:
//   routes.addList(api::getClientsCenter, &ServerOperations::getClientsCenter, writeClient);

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "model/TypedId.h"
#include "server/ServerOperations.h"
#include "server/http/AnswerForms.h"
#include "server/http/Router.h"

namespace route_adaptor_detail {
// The user the idUsuario header names; 400 when it is absent or not a decimal id.
Outcome<UserId> headerUser(const ServerRequest& request);
// The pieces as decimal 64-bit integers; 400 when one is not.
std::optional<Refusal> readIds(std::span<const std::string_view> pieces,
                               std::span<std::int64_t> ids);
// Throws std::logic_error when the operation's entry does not take what the member does.
void checkFit(const Operation& operation, bool namesUser, std::size_t ids);

// A form gives the body of a 200 answer, or the whole answer when it is not JSON.
template <class Result, class Form>
ServerAnswer answerOf(const Outcome<Result>& outcome, const Form& form) {
    if (!outcome.ok()) return refusalAnswer(outcome.error());
    if constexpr (std::is_same_v<decltype(form(outcome.value())), ServerAnswer>) {
        return form(outcome.value());
    } else {
        return ServerAnswer{200, form(outcome.value()), {}};
    }
}
}  // namespace route_adaptor_detail

// The answer form of a creation that reports its id: {"<key>": id}.
inline auto idForm(const char* key) {
    return [key](std::int64_t id) { return idAnswer(key, id); };
}

class RouteAdaptor {
public:
    RouteAdaptor(Router& router, ServerOperations& operations)
        : router_(router), operations_(operations) {}

    // run(user, ids...) with the ids of the path, each an integer or a typed id.
    template <class Result, class... Ids, class Form>
    void add(const Operation& operation, Outcome<Result> (ServerOperations::*run)(UserId, Ids...),
             Form form) {
        serve(operation, true, sizeof...(Ids),
              [run, form](ServerOperations& ops, const Call& call) {
                  std::array<std::int64_t, sizeof...(Ids)> ids{};
                  if (auto refused = route_adaptor_detail::readIds(call.pieces, ids)) {
                      return refusalAnswer(*refused);
                  }
                  const auto outcome = std::apply(
                      [&](auto... id) { return (ops.*run)(*call.user, std::decay_t<Ids>(id)...); },
                      ids);
                  return route_adaptor_detail::answerOf(outcome, form);
              });
    }

    // run(user, body) with the body as `read` gives it.
    template <class Result, class Body, class Form>
    void add(const Operation& operation,
             Outcome<Result> (ServerOperations::*run)(UserId, const Body&),
             Outcome<Body> (*read)(std::string_view), Form form) {
        serve(operation, true, 0, [run, read, form](ServerOperations& ops, const Call& call) {
            const Outcome<Body> body = read(call.request.body);
            if (!body.ok()) return refusalAnswer(body.error());
            return route_adaptor_detail::answerOf((ops.*run)(*call.user, body.value()), form);
        });
    }

    // run(user, id, body) with the id of the path and the body as `read` gives it.
    template <class Result, class Id, class Body, class Form>
    void add(const Operation& operation,
             Outcome<Result> (ServerOperations::*run)(UserId, Id, const Body&),
             Outcome<Body> (*read)(std::string_view), Form form) {
        serve(operation, true, 1, [run, read, form](ServerOperations& ops, const Call& call) {
            std::array<std::int64_t, 1> ids{};
            if (auto refused = route_adaptor_detail::readIds(call.pieces, ids)) {
                return refusalAnswer(*refused);
            }
            const Outcome<Body> body = read(call.request.body);
            if (!body.ok()) return refusalAnswer(body.error());
            return route_adaptor_detail::answerOf((ops.*run)(*call.user, Id(ids[0]), body.value()),
                                                  form);
        });
    }

    // run(body) for an account operation that names no user.
    template <class Result, class Body, class Form>
    void add(const Operation& operation, Outcome<Result> (ServerOperations::*run)(const Body&),
             Outcome<Body> (*read)(std::string_view), Form form) {
        serve(operation, false, 0, [run, read, form](ServerOperations& ops, const Call& call) {
            const Outcome<Body> body = read(call.request.body);
            if (!body.ok()) return refusalAnswer(body.error());
            return route_adaptor_detail::answerOf((ops.*run)(body.value()), form);
        });
    }

    // run(user, id, each) for a list written as its rows are read: write(writer, row) for each
    // row, inside a JSON array; a refusal drops what was written.
    template <class Row, class Id>
    void addList(const Operation& operation,
                 Outcome<std::size_t> (ServerOperations::*run)(UserId, Id, const RowSink<Row>&),
                 void (*write)(JsonWriter&, const Row&)) {
        // The size of the route's last answer: the next one, usually as long, is written into
        // room for it at once instead of growing, and copying itself, a dozen times.
        auto lastSize = std::make_shared<std::atomic<std::size_t>>(0);
        serve(operation, true, 1, [run, write, lastSize](ServerOperations& ops, const Call& call) {
            std::array<std::int64_t, 1> ids{};
            if (auto refused = route_adaptor_detail::readIds(call.pieces, ids)) {
                return refusalAnswer(*refused);
            }
            JsonWriter writer;
            const std::size_t last = lastSize->load(std::memory_order_relaxed);
            writer.reserve(last + last / 16);
            writer.startArray();
            const Outcome<std::size_t> listed =
                (ops.*run)(*call.user, Id(ids[0]), [&](const Row& row) { write(writer, row); });
            if (!listed.ok()) return refusalAnswer(listed.error());
            writer.endArray();
            lastSize->store(writer.text().size(), std::memory_order_relaxed);
            return ServerAnswer{200, std::move(writer).text(), {}};
        });
    }

private:
    // A request on its way to its operation, the header's user read when the operation names one.
    struct Call {
        const ServerRequest& request;
        std::span<const std::string_view> pieces;
        std::optional<UserId> user;
    };

    // Routes the operation to `handle(operations, call)` once the user it names, if any, is read.
    template <class Handle>
    void serve(const Operation& operation, bool namesUser, std::size_t ids, Handle handle) {
        route_adaptor_detail::checkFit(operation, namesUser, ids);
        router_.add(operation,
                    [ops = &operations_, namesUser, handle](
                        const ServerRequest& request,
                        std::span<const std::string_view> pieces) -> ServerAnswer {
                        Call call{request, pieces, std::nullopt};
                        if (namesUser) {
                            const Outcome<UserId> user = route_adaptor_detail::headerUser(request);
                            if (!user.ok()) return refusalAnswer(user.error());
                            call.user = user.value();
                        }
                        return handle(*ops, call);
                    });
    }

    Router& router_;
    ServerOperations& operations_;
};
