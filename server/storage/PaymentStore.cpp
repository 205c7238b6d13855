#include "server/storage/PaymentStore.h"

#include <string>

#include "server/Access.h"
#include "server/storage/ClientStore.h"

Outcome<std::int64_t> PaymentStore::create(SqlSession& sql, std::int64_t actorId,
                                           std::int64_t clientId, std::int64_t mes,
                                           std::int64_t anio) {
    const Outcome<std::int64_t> centre = Access::client(sql, actorId, clientId);
    if (!centre.ok()) {
        return centre.error();
    }
    // The unique key of client and month decides, also between concurrent requests.
    const SqlRows rows = sql.query(
        "INSERT INTO payments (client_id, mes, anio) VALUES ($1, $2, $3)"
        " ON CONFLICT DO NOTHING RETURNING id",
        {clientId, mes, anio});
    if (rows.empty()) {
        return Refusal::conflict("the client has already paid that month");
    }
    return rows.front().integer(0);
}

Outcome<std::vector<PaymentEntry>> PaymentStore::paid(SqlSession& sql, std::int64_t actorId,
                                                      std::int64_t centreId, std::int64_t mes,
                                                      std::int64_t anio) {
    if (auto refused = Access::centre(sql, actorId, centreId)) {
        return *refused;
    }
    const SqlRows rows =
        sql.query("SELECT p.id, " + std::string(ClientStore::columns) +
                      " FROM payments p JOIN clients c ON c.id = p.client_id"
                      " WHERE c.centre_id = $1 AND p.mes = $2 AND p.anio = $3 ORDER BY p.id",
                  {centreId, mes, anio});
    std::vector<PaymentEntry> payments;
    payments.reserve(rows.size());
    for (const SqlRow& row : rows) {
        payments.push_back({row.integer(0), ClientStore::readClient(row, 1), mes, anio});
    }
    return payments;
}

Outcome<std::vector<PaymentEntry>> PaymentStore::pending(SqlSession& sql, std::int64_t actorId,
                                                         std::int64_t centreId, std::int64_t mes,
                                                         std::int64_t anio) {
    if (auto refused = Access::centre(sql, actorId, centreId)) {
        return *refused;
    }
    const SqlRows rows = sql.query(
        "SELECT " + std::string(ClientStore::columns) +
            " FROM clients c WHERE c.centre_id = $1 AND NOT EXISTS (SELECT 1 FROM payments p"
            " WHERE p.client_id = c.id AND p.mes = $2 AND p.anio = $3) ORDER BY c.id",
        {centreId, mes, anio});
    std::vector<PaymentEntry> payments;
    payments.reserve(rows.size());
    for (const SqlRow& row : rows) {
        payments.push_back({0, ClientStore::readClient(row), mes, anio});
    }
    return payments;
}
