// SPDX-License-Identifier: Apache-2.0
// The server's operations take the acting user and the ids of their path as types of their own:
// swapped, they do not compile.

#include <type_traits>

#include "server/ServerOperations.h"

namespace {

template <auto member, class... Arguments>
constexpr bool takes = std::is_invocable_v<decltype(member), ServerOperations&, Arguments...>;

static_assert(takes<&ServerOperations::getReceiptForUser, UserId, ClientId>);
static_assert(!takes<&ServerOperations::getReceiptForUser, ClientId, UserId>);
static_assert(takes<&ServerOperations::getCenter, UserId, UserId>);
static_assert(!takes<&ServerOperations::getCenter, std::int64_t, std::int64_t>);
static_assert(takes<&ServerOperations::getClientsCenter, UserId, CenterId, RowSink<ClientView>>);
static_assert(!takes<&ServerOperations::getClientsCenter, CenterId, UserId, RowSink<ClientView>>);

}  // namespace
