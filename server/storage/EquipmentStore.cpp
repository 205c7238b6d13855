// SPDX-License-Identifier: Apache-2.0
#include "server/storage/EquipmentStore.h"

#include <string>
#include <unordered_map>

namespace {

// A date-time text as the number yyyyMMddHHmmss, which orders as the wall-clock times do in
// both engines, whatever their text collation.
std::int64_t timeKey(std::string_view text) {
    // Every character that is not a digit is skipped, so "2031-02-03T04:05:06" becomes
    // 20310203040506. Keys compare correctly only between texts of the same fixed width: one
    // without seconds would give a far smaller number. A text without digits gives 0.
    std::int64_t key = 0;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            key = key * 10 + (c - '0');
        }
    }
    return key;
}

}  // namespace

Outcome<std::int64_t> EquipmentStore::create(SqlSession& sql, const Ownership& owner,
                                             const EquipmentEntry& item) {
    if (auto refused = owner.center(item.idCentroDeportivo)) {
        return *refused;
    }
    const SqlRows rows = sql.query(
        "INSERT INTO equipment (centre_id, nombre, descripcion) VALUES ($1, $2, $3)"
        " RETURNING id",
        {item.idCentroDeportivo, item.nombreEquipamiento, item.descripcionEquipamiento});
    return rows.at(0).integer(0);
}

Outcome<std::vector<EquipmentEntry>> EquipmentStore::listOfCenter(SqlSession& sql,
                                                                  const Ownership& owner,
                                                                  std::int64_t centerId) {
    if (auto refused = owner.center(centerId)) {
        return *refused;
    }
    const SqlRows items = sql.query(
        "SELECT id, centre_id, nombre, descripcion FROM equipment WHERE centre_id = $1"
        " ORDER BY id",
        {centerId});
    std::vector<EquipmentEntry> list;
    list.reserve(items.size());
    // Maps an item's id to its index in list, so that the reservations, read in one query for the
    // whole centre, find their item without a query per item.
    std::unordered_map<std::int64_t, std::size_t> positions;
    for (const SqlRow& row : items) {
        // The size before push_back is the index the item is about to take, so this line has to
        // stay ahead of the next.
        positions.emplace(row.integer(0), list.size());
        list.push_back({row.integer(0), row.integer(1), row.text(2), row.text(3), {}});
    }
    // Ordering by r.id over the whole centre also leaves each item's own reservations in id order,
    // since they are appended as they come.
    const SqlRows reservations = sql.query(
        "SELECT r.id, r.equipment_id, r.client_id, r.desde, r.hasta FROM reservations r"
        " JOIN equipment e ON e.id = r.equipment_id WHERE e.centre_id = $1 ORDER BY r.id",
        {centerId});
    for (const SqlRow& row : reservations) {
        const auto position = positions.find(row.integer(1));
        // A reservation whose item was not in the first result is left out.
        if (position != positions.end()) {
            list[position->second].reservas.push_back(
                {row.integer(0), row.integer(1), row.integer(2), row.text(3), row.text(4)});
        }
    }
    return list;
}

// Needs a write transaction: where rowLockClause is empty, that transaction is what keeps other
// writers out between the overlap query and the insert. The span is checked first because it needs
// no query; the lock is taken only once both rights checks have passed.
Outcome<std::int64_t> EquipmentStore::reserve(SqlSession& sql, std::string_view rowLockClause,
                                              const Ownership& owner,
                                              const ReservationEntry& reservation) {
    const std::int64_t from = timeKey(reservation.reservaDesde);
    const std::int64_t until = timeKey(reservation.reservaHasta);
    // Equal times are refused too, so a stored span is never empty.
    if (until <= from) {
        return Refusal::invalid("reservaHasta must lie after reservaDesde");
    }
    const Outcome<std::int64_t> itemCenter = owner.equipment(reservation.idEquipamiento);
    if (!itemCenter.ok()) {
        return itemCenter.error();
    }
    const Outcome<std::int64_t> clientCenter = owner.client(reservation.idAbonado);
    if (!clientCenter.ok()) {
        return clientCenter.error();
    }
    // The two checks above each look at one id alone; this compares the centres they gave.
    if (clientCenter.value() != itemCenter.value()) {
        return Refusal::forbidden("the client is not of the item's centre");
    }
    // Reservations of one item are checked and added one at a time; an item removed since it
    // was found above is gone once its lock is had.
    if (sql.query("SELECT id FROM equipment WHERE id = $1" + std::string(rowLockClause),
                  {reservation.idEquipamiento})
            .empty()) {
        return Refusal::notFound("no such equipment item");
    }
    // Two half-open spans overlap when each starts before the other ends. Against a stored 10:00
    // to 11:00, a new 11:00 to 12:00 passes, as 11:00 < 11:00 is false, while 10:30 to 11:30 meets
    // both conditions and conflicts. The query must follow the lock, or another reservation could
    // be added after it had looked.
    const SqlRows overlapping = sql.query(
        "SELECT 1 FROM reservations WHERE equipment_id = $1 AND desde_key < $3"
        " AND $2 < hasta_key LIMIT 1",
        {reservation.idEquipamiento, from, until});
    if (!overlapping.empty()) {
        return Refusal::conflict("the span overlaps another reservation of the item");
    }
    // The texts are what listOfCenter reads back, and the keys are what the comparisons here and
    // in remove use, so each pair must be written together.
    const SqlRows rows = sql.query(
        "INSERT INTO reservations (equipment_id, client_id, desde, hasta, desde_key, hasta_key)"
        " VALUES ($1, $2, $3, $4, $5, $6) RETURNING id",
        {reservation.idEquipamiento, reservation.idAbonado, reservation.reservaDesde,
         reservation.reservaHasta, from, until});
    return rows.at(0).integer(0);
}

Outcome<Done> EquipmentStore::cancel(SqlSession& sql, const Ownership& owner,
                                     std::int64_t reservationId) {
    const Outcome<std::int64_t> center = owner.reservation(reservationId);
    if (!center.ok()) {
        return center.error();
    }
    // Of two cancellations at once, the second finds the reservation gone.
    if (sql.query("DELETE FROM reservations WHERE id = $1 RETURNING id", {reservationId}).empty()) {
        return Refusal::notFound("no such reservation");
    }
    return Done{};
}

Outcome<EquipmentEntry> EquipmentStore::update(SqlSession& sql, const Ownership& owner,
                                               const EquipmentEntry& item) {
    const Outcome<std::int64_t> center = owner.equipment(item.idEquipamiento);
    if (!center.ok()) {
        return center.error();
    }
    // The UPDATE does not write centre_id, so a differing centre is refused here rather than
    // silently ignored.
    if (item.idCentroDeportivo != center.value()) {
        return Refusal::forbidden("an item stays in its centre");
    }
    // An item removed since it was found above is not written.
    if (sql.query("UPDATE equipment SET nombre = $2, descripcion = $3 WHERE id = $1 RETURNING id",
                  {item.idEquipamiento, item.nombreEquipamiento, item.descripcionEquipamiento})
            .empty()) {
        return Refusal::notFound("no such equipment item");
    }
    // The empty list stands for reservations not read, not for an item that has none.
    return EquipmentEntry{item.idEquipamiento,
                          item.idCentroDeportivo,
                          item.nombreEquipamiento,
                          item.descripcionEquipamiento,
                          {}};
}

Outcome<Done> EquipmentStore::remove(SqlSession& sql, std::string_view rowLockClause,
                                     const Ownership& owner, std::int64_t itemId,
                                     std::string_view now) {
    const Outcome<std::int64_t> center = owner.equipment(itemId);
    if (!center.ok()) {
        return center.error();
    }
    // No reservation joins the item while it is checked and removed; of two removals at once,
    // the second finds it gone.
    if (sql.query("SELECT id FROM equipment WHERE id = $1" + std::string(rowLockClause), {itemId})
            .empty()) {
        return Refusal::notFound("no such equipment item");
    }
    // An end equal to now counts as past: with now at 11:00:00, a reservation until 11:00:00 does
    // not block the removal and one until 11:00:01 does. Future reservations block it as well,
    // since only the end is compared. now goes through timeKey, so it must have the same form as
    // the stored texts.
    const SqlRows pending =
        sql.query("SELECT 1 FROM reservations WHERE equipment_id = $1 AND hasta_key > $2 LIMIT 1",
                  {itemId, timeKey(now)});
    if (!pending.empty()) {
        return Refusal::conflict("the item has reservations that have not ended");
    }
    // Only ended reservations are left after the check above. They go before the item, so that no
    // row is left naming an item that is gone.
    sql.query("DELETE FROM reservations WHERE equipment_id = $1", {itemId});
    sql.query("DELETE FROM equipment WHERE id = $1", {itemId});
    return Done{};
}
