// SPDX-License-Identifier: Apache-2.0
#include "server/http/RouteAdaptor.h"

#include <stdexcept>
#include <string>

#include "model/DecimalId.h"

namespace route_adaptor_detail {

Outcome<UserId> headerUser(const ServerRequest& request) {
    if (request.idUsuario) {
        if (const std::optional<std::int64_t> id = parseDecimalId(*request.idUsuario)) {
            return UserId(*id);
        }
    }
    // Reached both without a header and with one that does not parse, so the two cases get the
    // same answer.
    return Refusal::invalid("the idUsuario header must hold a decimal user id");
}

std::optional<Refusal> readIds(std::span<const std::string_view> pieces,
                               std::span<std::int64_t> ids) {
    // The size of `ids` drives the loop, so `pieces` must hold at least as many; checkFit ensures
    // the counts agree when the route is added.
    for (std::size_t index = 0; index < ids.size(); ++index) {
        const std::optional<std::int64_t> id = parseDecimalId(pieces[index]);
        if (!id) return Refusal::invalid("ids in the path must be decimal integers");
        ids[index] = *id;
    }
    return std::nullopt;
}

void checkFit(const Operation& operation, bool namesUser, std::size_t ids) {
    // An operation whose entry has UserHeader::none must be added with namesUser false. Serve()
    // calls this before it registers the route, so a mismatch throws at setup, not during a
    // request.
    if (namesUser != (operation.userHeader != UserHeader::none) || ids != operation.pieceCount()) {
        throw std::logic_error("the route of " + std::string(operation.name) +
                               " does not take what its entry says");
    }
}

}  // namespace route_adaptor_detail
