// SPDX-License-Identifier: Apache-2.0
#include "server/storage/CreditorStore.h"

#include <string>

// Keeps at most one creditor record for a centre and reads it back. Both methods ask owner about
// the centre first and return its refusal before any statement touches creditors.
Outcome<CreditorData> CreditorStore::save(SqlSession& sql, const Ownership& owner,
                                          const CreditorData& data) {
    if (auto refused = owner.center(data.idCentro)) {
        return *refused;
    }
    // The conflict on centre_id, which must be unique in the table, turns a second save into an
    // overwrite of all four other columns; an empty field in data replaces the stored value too.
    sql.query(
        "INSERT INTO creditors (centre_id, titular, creditor_id, iban, bic)"
        " VALUES ($1, $2, $3, $4, $5) ON CONFLICT (centre_id) DO UPDATE SET"
        " titular = excluded.titular, creditor_id = excluded.creditor_id,"
        " iban = excluded.iban, bic = excluded.bic",
        {data.idCentro, data.titular, data.identificadorAcreedor, data.iban, data.bic});
    return data;
}

Outcome<CreditorData> CreditorStore::get(SqlSession& sql, const Ownership& owner,
                                         std::int64_t centerId) {
    if (auto refused = owner.center(centerId)) {
        return *refused;
    }
    const SqlRows rows = sql.query(
        "SELECT titular, creditor_id, iban, bic FROM creditors WHERE centre_id = $1", {centerId});
    if (rows.empty()) {
        return Refusal::notFound("the centre has no creditor data");
    }
    // Columns are taken by their position in the SELECT above, so the two orders must change
    // together.
    const SqlRow& row = rows.front();
    return CreditorData{centerId, std::string(row.text(0)), std::string(row.text(1)),
                        std::string(row.text(2)), std::string(row.text(3))};
}
