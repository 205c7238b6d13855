// SPDX-License-Identifier: Apache-2.0
#include "tests/server/support/Snapshot.h"

#include "server/storage/OpenDatabase.h"

// Records the state of the data in two ways that can be compared before and after a request.
// snapshotOf goes through the API as the manager's own user and keeps each answer's status beside
// its body, so a change in either shows. It reads the client and remittance lists first, because
// their ids name the further requests. rowCounts goes past the API, opens the database itself and
// counts rows table by table.
nlohmann::json snapshotOf(ApiClient& api, const Manager& manager, int mes, int anio) {
    const std::string center = std::to_string(manager.centre);
    const std::string month = "/" + std::to_string(mes) + "/" + std::to_string(anio);
    const auto read = [&](const std::string& path) {
        const ApiAnswer answer = api.get(path, manager.user);
        return nlohmann::json{{"status", answer.status}, {"body", answer.json()}};
    };
    nlohmann::json snapshot;
    snapshot["centre"] = read("/api/centros/usuario/" + std::to_string(manager.user));
    snapshot["clients"] = read("/api/abonados/centro/" + center);
    // The loop adds members to snapshot while walking a list inside it. This works because
    // nlohmann::json keeps object members in a std::map, where inserting leaves references to
    // other members valid.
    for (const auto& client : snapshot["clients"]["body"]) {
        const std::string id = std::to_string(client.at("idAbonado").get<long long>());
        snapshot["client " + id] = read("/api/abonados/" + id);
        snapshot["fee " + id] = read("/api/cuotas/" + id);
        snapshot["mandate " + id] = read("/api/abonados/mandato/" + id);
    }
    snapshot["equipment"] = read("/api/equipamiento/centro/" + center);
    snapshot["paid"] = read("/api/pagos/abonados/" + center + month);
    snapshot["pending"] = read("/api/pagos/pendientes/" + center + month);
    snapshot["creditor"] = read("/api/centros/cobro/" + center);
    snapshot["remittances"] = read("/api/remesas/centro/" + center);
    for (const auto& remittance : snapshot["remittances"]["body"]) {
        const std::string id = std::to_string(remittance.at("idRemesa").get<long long>());
        snapshot["remittance " + id] = read("/api/remesas/" + id);
    }
    return snapshot;
}

std::map<std::string, long long> rowCounts(const std::string& databaseLocation) {
    std::map<std::string, long long> counts;
    std::string error;
    const auto database = openDatabase(databaseLocation, error);
    if (!database) {
        // The reason becomes the key, so it shows in a failed comparison, and -1 can't be mistaken
        // for a row count.
        counts["cannot open: " + error] = -1;
        return counts;
    }
    database->transaction(TransactionKind::read, [&](SqlSession& sql) {
        // A table is counted only if it is named here, so a new one has to be added.
        for (const char* table :
             {"users", "credentials", "centres", "clients", "fees", "equipment", "reservations",
              "payments", "sessions", "sign_in_failures", "unfinished_users", "creditors",
              "mandates", "remittances", "debits"}) {
            counts[table] =
                sql.query(std::string("SELECT COUNT(*) FROM ") + table).at(0).integer(0);
        }
        return true;
    });
    return counts;
}
