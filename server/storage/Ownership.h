// SPDX-License-Identifier: Apache-2.0
#pragma once
// Who may touch what, as a store asks it: the rules above hand each store the acting user's
// rights, and the store asks them inside the transaction of the change they guard, so that no
// other transaction comes between the check and the change. Each answer gives what the store
// needs next (the resource's centre), or the refusal to give instead.

#include <cstdint>
#include <optional>

#include "server/domain/Outcome.h"

class Ownership {
public:
    virtual ~Ownership() = default;

    // The acting user's id, when that user exists.
    virtual Outcome<std::int64_t> actor() const = 0;

    // The acting user and its right over the centre.
    virtual std::optional<Refusal> center(std::int64_t centerId) const = 0;

    // The acting user and its right over the client; gives the client's centre.
    virtual Outcome<std::int64_t> client(std::int64_t clientId) const = 0;

    // The acting user and its right over the equipment item; gives the item's centre.
    virtual Outcome<std::int64_t> equipment(std::int64_t equipmentId) const = 0;

    // The acting user and its right over the reservation; gives the reservation's centre.
    virtual Outcome<std::int64_t> reservation(std::int64_t reservationId) const = 0;

    // The acting user and its right over the payment, which must not be voided; gives the
    // payment's centre.
    virtual Outcome<std::int64_t> livePayment(std::int64_t paymentId) const = 0;

    // The acting user and its right over the remittance; gives the remittance's centre.
    virtual Outcome<std::int64_t> remittance(std::int64_t remittanceId) const = 0;

    // The acting user and its right over the debit of a remittance; gives the debit's centre.
    virtual Outcome<std::int64_t> debit(std::int64_t debitId) const = 0;
};
