// SPDX-License-Identifier: Apache-2.0
// User, centre and client ids are types of their own: a call with two of them swapped, or with a
// bare integer for one, does not compile.

#include <type_traits>

#include "services/ClientsService.h"
#include "services/PaymentsService.h"
#include "services/ReceiptsService.h"

namespace {

template <auto function, class... Arguments>
constexpr bool takes = std::is_invocable_v<decltype(function), Arguments...>;

static_assert(takes<&ReceiptsService::getReceiptForUser, UserId, ClientId>);
static_assert(!takes<&ReceiptsService::getReceiptForUser, ClientId, UserId>);
static_assert(!takes<&ReceiptsService::getReceiptForUser, std::int64_t, std::int64_t>);

static_assert(takes<&ClientsService::getClientInformation, ClientId, UserId>);
static_assert(!takes<&ClientsService::getClientInformation, UserId, ClientId>);

static_assert(takes<&ClientsService::getClientsCenter, CenterId, UserId>);
static_assert(!takes<&ClientsService::getClientsCenter, UserId, CenterId>);
static_assert(!takes<&ClientsService::getClientsCenter, ClientId, UserId>);

static_assert(takes<&PaymentsService::getPaidPayments, CenterId, UserId, int, int>);
static_assert(!takes<&PaymentsService::getPaidPayments, UserId, CenterId, int, int>);

}  // namespace
