// SPDX-License-Identifier: Apache-2.0
#pragma once
// A centre's clients and their fees, inside a transaction the caller holds; `owner`
// answers for the acting user's rights in that same transaction.

#include <cstdint>
#include <string_view>
#include <vector>

#include "server/domain/CalendarMonth.h"
#include "server/domain/Entries.h"
#include "server/domain/Outcome.h"
#include "server/storage/Database.h"
#include "server/storage/Ownership.h"

class ClientStore {
public:
    // The columns of a client, in the order readClient expects, for tables aliased "c".
    static constexpr std::string_view columns =
        "c.id, c.centre_id, c.nombre, c.apellidos, c.direccion, c.ciudad, c.provincia, c.pais,"
        " c.codigo_postal, c.email, c.numero_telefono, c.fecha_nacimiento";
    // Clients as a list shows them, for tables aliased "c": by surnames, then name, in Spanish
    // alphabetical order (the collation of server/storage/SpanishCollation.h), the oldest first
    // among namesakes.
    static constexpr std::string_view alphabeticalOrder =
        " ORDER BY c.apellidos COLLATE \"es-x-icu\", c.nombre COLLATE \"es-x-icu\", c.id";
    static ClientEntry readClient(const SqlRow& row, std::size_t first = 0);
    static ClientView readClient(const SqlRowView& row, std::size_t first = 0);

    // The new client's id; the client joins the acting user's centre idCentroDeportivo and is
    // recorded as created in `month`.
    static Outcome<std::int64_t> create(SqlSession& sql, const Ownership& owner,
                                        const ClientEntry& client, CalendarMonth month);

    // The same without the ownership check, for a caller that made it in this transaction.
    static std::int64_t insert(SqlSession& sql, const ClientEntry& client, CalendarMonth month);

    // Replaces the fields of client idAbonado, which stays in its own centre.
    static Outcome<ClientEntry> update(SqlSession& sql, const Ownership& owner,
                                       const ClientEntry& client);

    static Outcome<ClientEntry> get(SqlSession& sql, const Ownership& owner, std::int64_t clientId);

    // Each of the centre's clients in creation order, as its row is read; how many.
    static Outcome<std::size_t> eachOfCenter(SqlSession& sql, const Ownership& owner,
                                             std::int64_t centerId,
                                             const RowSink<ClientView>& each);

    // Sets the client's one fee, replacing the one it had.
    static Outcome<FeeEntry> saveFee(SqlSession& sql, const Ownership& owner, const FeeEntry& fee);

    // The same without the ownership check, for a caller that made it in this transaction.
    static void putFee(SqlSession& sql, const FeeEntry& fee);

    static Outcome<FeeEntry> fee(SqlSession& sql, const Ownership& owner, std::int64_t clientId);
};
