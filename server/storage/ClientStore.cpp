// SPDX-License-Identifier: Apache-2.0
#include "server/storage/ClientStore.h"

#include <string>

namespace {

// The columns of ClientStore::columns from first on, into a client of either form.
template <class Client, class Row>
Client clientOf(const Row& row, std::size_t first) {
    // Columns are read by position, not by name: offsets 0 to 11 must match the order of
    // ClientStore::columns, so a column added or moved there needs the same change here. With
    // first = 2, idAbonado comes from column 2 and fechaNacimiento from column 13, which lets a
    // query select other columns ahead of the client's.
    Client client;
    client.idAbonado = row.integer(first);
    client.idCentroDeportivo = row.integer(first + 1);
    client.nombre = row.text(first + 2);
    client.apellidos = row.text(first + 3);
    client.direccion = row.text(first + 4);
    client.ciudad = row.text(first + 5);
    client.provincia = row.text(first + 6);
    client.pais = row.text(first + 7);
    client.codigoPostal = row.text(first + 8);
    client.email = row.text(first + 9);
    client.numeroTelefono = row.text(first + 10);
    client.fechaNacimiento = row.text(first + 11);
    return client;
}

}  // namespace

ClientEntry ClientStore::readClient(const SqlRow& row, std::size_t first) {
    return clientOf<ClientEntry>(row, first);
}

// A row view is valid only while its sink runs, so this has to be called from inside the sink, as
// eachOfCenter does.
ClientView ClientStore::readClient(const SqlRowView& row, std::size_t first) {
    return clientOf<ClientView>(row, first);
}

Outcome<std::int64_t> ClientStore::create(SqlSession& sql, const Ownership& owner,
                                          const ClientEntry& client, CalendarMonth month) {
    // owner.center gives something to return only when it refuses, whereas owner.client, used for
    // existing clients below, gives an Outcome that carries the client's centre.
    if (auto refused = owner.center(client.idCentroDeportivo)) {
        return *refused;
    }
    return insert(sql, client, month);
}

std::int64_t ClientStore::insert(SqlSession& sql, const ClientEntry& client, CalendarMonth month) {
    const SqlRows rows = sql.query(
        "INSERT INTO clients (centre_id, nombre, apellidos, direccion, ciudad, provincia, pais,"
        " codigo_postal, email, numero_telefono, fecha_nacimiento, created_month)"
        " VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12) RETURNING id",
        {client.idCentroDeportivo, client.nombre, client.apellidos, client.direccion, client.ciudad,
         client.provincia, client.pais, client.codigoPostal, client.email, client.numeroTelefono,
         client.fechaNacimiento, month.key()});
    // RETURNING yields the one inserted row, and an engine failure throws out of query, so a row
    // is there whenever this line is reached.
    return rows.at(0).integer(0);
}

Outcome<ClientEntry> ClientStore::update(SqlSession& sql, const Ownership& owner,
                                         const ClientEntry& client) {
    const Outcome<std::int64_t> center = owner.client(client.idAbonado);
    if (!center.ok()) {
        return center.error();
    }
    // The UPDATE below does not write centre_id. Without this check, an entry naming another
    // centre would be answered as saved there while the row stayed where it was.
    if (client.idCentroDeportivo != center.value()) {
        return Refusal::forbidden("a client stays in its centre");
    }
    // Every field listed is overwritten, so an empty text in the entry replaces the stored one.
    // The created_month set by insert is left as it was.
    sql.query(
        "UPDATE clients SET nombre = $2, apellidos = $3, direccion = $4, ciudad = $5,"
        " provincia = $6, pais = $7, codigo_postal = $8, email = $9, numero_telefono = $10,"
        " fecha_nacimiento = $11 WHERE id = $1",
        {client.idAbonado, client.nombre, client.apellidos, client.direccion, client.ciudad,
         client.provincia, client.pais, client.codigoPostal, client.email, client.numeroTelefono,
         client.fechaNacimiento});
    return client;
}

Outcome<ClientEntry> ClientStore::get(SqlSession& sql, const Ownership& owner,
                                      std::int64_t clientId) {
    const Outcome<std::int64_t> center = owner.client(clientId);
    if (!center.ok()) {
        return center.error();
    }
    const SqlRows rows =
        sql.query("SELECT " + std::string(columns) + " FROM clients c WHERE c.id = $1", {clientId});
    return readClient(rows.at(0));
}

Outcome<std::size_t> ClientStore::eachOfCenter(SqlSession& sql, const Ownership& owner,
                                               std::int64_t centerId,
                                               const RowSink<ClientView>& each) {
    if (auto refused = owner.center(centerId)) {
        return *refused;
    }
    std::size_t count = 0;
    // The rows come by surnames, then name, then id, as alphabeticalOrder sorts them. Only
    // constants are joined into the statement; the centre's id goes in as a parameter.
    sql.eachRow("SELECT " + std::string(columns) + " FROM clients c WHERE c.centre_id = $1" +
                    std::string(alphabeticalOrder),
                {centerId}, [&](const SqlRowView& row) {
                    each(readClient(row));
                    // Rows are counted as they are handed on, since none is kept to be counted
                    // afterwards; a centre without clients gives 0 and not a refusal.
                    ++count;
                });
    return count;
}

Outcome<FeeEntry> ClientStore::saveFee(SqlSession& sql, const Ownership& owner,
                                       const FeeEntry& fee) {
    const Outcome<std::int64_t> center = owner.client(fee.idAbonado);
    if (!center.ok()) {
        return center.error();
    }
    // putFee checks no rights, so it must come after the owner.client check above.
    putFee(sql, fee);
    return fee;
}

void ClientStore::putFee(SqlSession& sql, const FeeEntry& fee) {
    // The conflict clause needs client_id to be unique in fees. A first fee is inserted; a second
    // for the same client hits that key and overwrites both columns, with excluded naming the
    // values just offered, so one statement serves both cases.
    sql.query(
        "INSERT INTO fees (client_id, importe_cents, periodicidad) VALUES ($1, $2, $3)"
        " ON CONFLICT (client_id) DO UPDATE SET importe_cents = excluded.importe_cents,"
        " periodicidad = excluded.periodicidad",
        {fee.idAbonado, fee.importe, fee.periodicidad});
}

Outcome<FeeEntry> ClientStore::fee(SqlSession& sql, const Ownership& owner, std::int64_t clientId) {
    const Outcome<std::int64_t> center = owner.client(clientId);
    if (!center.ok()) {
        return center.error();
    }
    const SqlRows rows =
        sql.query("SELECT importe_cents, periodicidad FROM fees WHERE client_id = $1", {clientId});
    // A client may exist without a fee, so this refusal is separate from the one owner.client
    // gives above.
    if (rows.empty()) {
        return Refusal::notFound("the client has no fee");
    }
    return FeeEntry{clientId, rows.front().integer(0), rows.front().text(1)};
}
