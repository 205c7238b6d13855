// SPDX-License-Identifier: Apache-2.0
#pragma once
// Ids that cannot be swapped: a user's, a centre's and a client's id are each a type of their own,
// so a call that passes one where another is due does not compile. The records keep plain
// integers named as their JSON keys; these types are for the code that passes ids around.

#include <compare>
#include <cstdint>

template <class Tag>
struct TypedId {
    constexpr explicit TypedId(std::int64_t id) : value(id) {}
    friend constexpr auto operator<=>(TypedId, TypedId) = default;

    std::int64_t value;
};

using UserId = TypedId<struct UserIdTag>;
using CenterId = TypedId<struct CenterIdTag>;
using ClientId = TypedId<struct ClientIdTag>;
using EquipmentId = TypedId<struct EquipmentIdTag>;
using ReservationId = TypedId<struct ReservationIdTag>;
using PaymentId = TypedId<struct PaymentIdTag>;
using RemittanceId = TypedId<struct RemittanceIdTag>;
using DebitId = TypedId<struct DebitIdTag>;
