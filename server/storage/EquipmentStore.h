// SPDX-License-Identifier: Apache-2.0
#pragma once
// A centre's equipment items and their reservations, inside a transaction the caller holds; `owner`
// answers for the acting user's rights in that same transaction.

#include <cstdint>
#include <vector>

#include "server/domain/Entries.h"
#include "server/domain/Outcome.h"
#include "server/storage/Database.h"
#include "server/storage/Ownership.h"

class EquipmentStore {
public:
    // The new item's id, in the acting user's centre idCentroDeportivo.
    static Outcome<std::int64_t> create(SqlSession& sql, const Ownership& owner,
                                        const EquipmentEntry& item);

    // The centre's items in creation order, each with its reservations in creation order.
    static Outcome<std::vector<EquipmentEntry>> listOfCenter(SqlSession& sql,
                                                             const Ownership& owner,
                                                             std::int64_t centerId);

    // The new reservation's id. Its dates must be valid "yyyy-MM-dd'T'HH:mm:ss" texts (the
    // body reader checks them); the end must lie after the start, the client must be of the
    // item's centre, and the span [start, end) must not overlap another reservation of the
    // item (a conflict otherwise).
    static Outcome<std::int64_t> reserve(SqlSession& sql, std::string_view rowLockClause,
                                         const Ownership& owner,
                                         const ReservationEntry& reservation);

    // Removes the reservation; not found when it is unknown or another manager's.
    static Outcome<Done> cancel(SqlSession& sql, const Ownership& owner,
                                std::int64_t reservationId);

    // Replaces the item's name and description; the item stays in its centre (forbidden otherwise).
    // Gives the item as stored, without its reservations.
    static Outcome<EquipmentEntry> update(SqlSession& sql, const Ownership& owner,
                                          const EquipmentEntry& item);

    // Removes the item with its past reservations; a conflict while one of them ends after `now`,
    // the wall-clock time as the reservations' texts write it.
    static Outcome<Done> remove(SqlSession& sql, std::string_view rowLockClause,
                                const Ownership& owner, std::int64_t itemId, std::string_view now);
};
