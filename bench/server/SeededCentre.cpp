// SPDX-License-Identifier: Apache-2.0
#include "bench/server/SeededCentre.h"

#include "bench/server/BenchClient.h"
#include "server/Access.h"
#include "server/SessionToken.h"
#include "server/domain/UnixTime.h"
#include "server/storage/AccountStore.h"
#include "server/storage/ClientStore.h"
#include "server/storage/SessionStore.h"
#include "server/storage/Transactions.h"

// Fills a database with one manager and a centre of the asked size, in a single write transaction.
// Each step builds on the id an earlier one returned: the user comes first, then its credentials
// and session, then the centre, then each client with its fee. The ids and the session token are
// gathered along the way, so that a caller can make requests as that manager. A count of zero
// gives a centre without clients.
std::optional<SeededCentre> seedCentre(Database& database, int clients) {
    SeededCentre seeded;
    const bool ran = database.transaction(TransactionKind::write, [&](SqlSession& sql) {
        UserEntry user{
            0, "Gestor", "Banco de Pruebas", "1980-01-01", 28001, "Madrid", "Madrid", "España", ""};
        seeded.manager = AccountStore::createUser(sql, user).value();
        seeded.token = newSessionToken().value();
        // The count is part of the e-mail, so centres of 100 and 10,000 clients in one database
        // get different ones, carga100 and carga10000.
        AccountStore::createCredentials(
            sql, seeded.manager, "carga" + std::to_string(clients) + "@example.com", "unused");
        // The session is stored under the token's digest; the token itself is kept in the result.
        SessionStore::create(sql, seeded.manager, sessionTokenDigest(seeded.token), unixSeconds());
        const Center centre(seeded.manager, "Centro de carga", "Gimnasio", "Calle 1", "Madrid",
                            "Madrid", "España", "28001", false, "910000000", "c@example.com");
        seeded.centre =
            AccountStore::createCenter(sql, Access(sql, seeded.manager), centre).value();
        for (int index = 0; index < clients; ++index) {
            const std::int64_t id =
                ClientStore::create(sql, Access(sql, seeded.manager),
                                    benchClient(seeded.centre, index), CalendarMonth::current())
                    .value();
            ClientStore::saveFee(sql, Access(sql, seeded.manager), FeeEntry{id, 3000, "Mensual"});
            // Ids are kept in creation order, so clients[index] is the one made from
            // benchClient(centre, index).
            seeded.clients.push_back(id);
        }
        return true;
    });
    // When the transaction reports failure, the partly filled result is dropped, so its ids never
    // reach the caller.
    return ran ? std::optional(seeded) : std::nullopt;
}
