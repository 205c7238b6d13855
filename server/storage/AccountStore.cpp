// SPDX-License-Identifier: Apache-2.0
#include "server/storage/AccountStore.h"

#include <sodium.h>

#include "server/storage/EmailKey.h"

namespace {

// A random id from 1 to 2^53 - 1 (exact in every JSON reader).
std::int64_t randomUserId() {
    static const bool ready = sodium_init() >= 0;  // randombytes works either way
    (void)ready;
    std::uint64_t bits = 0;
    randombytes_buf(&bits, sizeof bits);
    // The remainder runs from 0 to 2^53 - 2, so adding 1 gives the stated range and never yields
    // 0.
    return static_cast<std::int64_t>(bits % ((std::uint64_t{1} << 53) - 1)) + 1;
}

}  // namespace

// Inserts the user and then its row in unfinished_users, which the setup token methods and
// removeUnfinishedUsers work on and createCredentials deletes. Both inserts use the caller's
// session, so they stand or fall with its transaction.
Outcome<std::int64_t> AccountStore::createUser(SqlSession& sql, const UserEntry& user,
                                               std::int64_t now) {
    // A user entry without an e-mail address skips this check.
    if (!user.email.empty() && findCredentials(sql, user.email)) {
        return Refusal::conflict("the e-mail address is already registered");
    }
    // The idUsuario header is all that names the acting user, so user ids are drawn at random:
    // nobody can act as another manager by counting ids up.
    for (int attempt = 0; attempt < 8; ++attempt) {
        // An id that is already taken gives no row instead of an SQL error, so the loop can go on
        // in the same transaction with a new draw.
        const SqlRows rows = sql.query(
            "INSERT INTO users (id, nombre, apellidos, fecha_nacimiento, codigo_postal, ciudad,"
            " provincia, pais) VALUES ($1, $2, $3, $4, $5, $6, $7, $8)"
            " ON CONFLICT DO NOTHING RETURNING id",
            {randomUserId(), user.nombre, user.apellidos, user.fechaNacimiento, user.codigoPostal,
             user.ciudad, user.provincia, user.pais});
        if (!rows.empty()) {
            const std::int64_t id = rows.front().integer(0);
            sql.query("INSERT INTO unfinished_users (user_id, created_at) VALUES ($1, $2)",
                      {id, now});
            return id;
        }
    }
    // Reached when eight draws in a row inserted nothing.
    return Refusal::storageFailure();
}

// Changes nothing, and reports nothing, when the user has no unfinished row. A second call
// replaces the earlier digest.
void AccountStore::keepSetupToken(SqlSession& sql, std::int64_t userId, const std::string& digest) {
    sql.query("UPDATE unfinished_users SET setup_token_hash = $2 WHERE user_id = $1",
              {userId, digest});
}

// One query tests user, digest and age together, so the caller cannot tell which of them failed. A
// user made exactly at notBefore still passes.
bool AccountStore::hasSetupToken(SqlSession& sql, std::int64_t userId, const std::string& digest,
                                 std::int64_t notBefore) {
    return !sql.query(
                   "SELECT 1 FROM unfinished_users WHERE user_id = $1 AND setup_token_hash = $2"
                   " AND created_at >= $3",
                   {userId, digest, notBefore})
                .empty();
}

// Takes the stale unfinished rows out first and uses the ids they return to delete the users one
// by one. A user created exactly at the cutoff stays.
std::size_t AccountStore::removeUnfinishedUsers(SqlSession& sql, std::int64_t cutoff) {
    const SqlRows stale =
        sql.query("DELETE FROM unfinished_users WHERE created_at < $1 RETURNING user_id", {cutoff});
    std::size_t removed = 0;
    for (const SqlRow& row : stale) {
        // A user with credentials or a centre is kept, though its unfinished row is already gone.
        // Only deleted users count: three stale rows, one of them for a user with a centre, give
        // 2.
        removed += sql.query(
                          "DELETE FROM users WHERE id = $1"
                          " AND NOT EXISTS (SELECT 1 FROM credentials WHERE user_id = $1)"
                          " AND NOT EXISTS (SELECT 1 FROM centres WHERE manager_id = $1)"
                          " RETURNING id",
                          {row.integer(0)})
                       .size();
    }
    return removed;
}

Outcome<std::int64_t> AccountStore::createCredentials(SqlSession& sql, std::int64_t userId,
                                                      const std::string& email,
                                                      const std::string& passwordHash) {
    // These two lookups give a missing user and a user with credentials their own refusals before
    // the insert is tried.
    if (sql.query("SELECT 1 FROM users WHERE id = $1", {userId}).empty()) {
        return Refusal::notFound("no such user");
    }
    if (!sql.query("SELECT 1 FROM credentials WHERE user_id = $1", {userId}).empty()) {
        return Refusal::conflict("the user already has credentials");
    }
    // The unique key decides, also between two requests that both passed the check above.
    const SqlRows rows = sql.query(
        "INSERT INTO credentials (user_id, email, email_key, password_hash)"
        " VALUES ($1, $2, $3, $4) ON CONFLICT DO NOTHING RETURNING user_id",
        {userId, email, emailKey(email), passwordHash});
    if (rows.empty()) {
        return Refusal::conflict("the e-mail address is already registered");
    }
    // Ends the unfinished state: hasSetupToken no longer matches this user, and
    // removeUnfinishedUsers no longer picks it up.
    sql.query("DELETE FROM unfinished_users WHERE user_id = $1", {userId});
    return userId;
}

// Looks up by emailKey, the same function createCredentials stores with. Changing how the key is
// formed would leave rows already stored under the old form unfound.
std::optional<StoredCredentials> AccountStore::findCredentials(SqlSession& sql,
                                                               const std::string& email) {
    const SqlRows rows = sql.query(
        "SELECT user_id, password_hash FROM credentials WHERE email_key = $1", {emailKey(email)});
    if (rows.empty()) {
        return std::nullopt;
    }
    return StoredCredentials{rows.front().integer(0), rows.front().text(1)};
}

Outcome<std::int64_t> AccountStore::createCenter(SqlSession& sql, const Ownership& owner,
                                                 const Center& center) {
    const Outcome<std::int64_t> actor = owner.actor();
    if (!actor.ok()) {
        return actor.error();
    }
    // The manager named in the entry is compared with the acting user before anything is written,
    // so nobody can create a centre in another user's name.
    if (center.idGestor != actor.value()) {
        return Refusal::forbidden("idGestor must be the acting user");
    }
    const SqlRows rows = sql.query(
        "INSERT INTO centres (manager_id, nombre_centro, tipo_centro, direccion, ciudad,"
        " provincia, pais, codigo_postal, privado, numero_telefono, email_contacto)"
        " VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11)"
        " ON CONFLICT DO NOTHING RETURNING id",
        {center.idGestor, center.nombreCentro, center.tipoCentro, center.direccion, center.ciudad,
         center.provincia, center.pais, center.codigoPostal, std::int64_t{center.privado ? 1 : 0},
         center.numeroTelefono, center.emailContacto});
    // No returned id means that the insert met a conflict and stored nothing.
    if (rows.empty()) {
        return Refusal::conflict("the manager already has a centre");
    }
    return rows.front().integer(0);
}

Outcome<Center> AccountStore::centerOfManager(SqlSession& sql, const Ownership& owner,
                                              std::int64_t managerId) {
    const Outcome<std::int64_t> actor = owner.actor();
    if (!actor.ok()) {
        return actor.error();
    }
    // Another manager's centre answers as if there were none.
    const Refusal noCenter = Refusal::notFound("the user manages no centre");
    // Decided before the query, with the same refusal as an empty result, so the answer does not
    // reveal whether the other manager has a centre.
    if (managerId != actor.value()) {
        return noCenter;
    }
    const SqlRows rows = sql.query(
        "SELECT id, manager_id, nombre_centro, tipo_centro, direccion, ciudad, provincia, pais,"
        " codigo_postal, privado, numero_telefono, email_contacto FROM centres"
        " WHERE manager_id = $1",
        {managerId});
    if (rows.empty()) {
        return noCenter;
    }
    const SqlRow& row = rows.front();
    // Columns are read by position, so the SELECT list and these indexes must change together: 1
    // is manager_id and 9 is privado, the one read as a boolean. Column 0, the centre's id, is set
    // separately below.
    Center center(row.integer(1), row.text(2), row.text(3), row.text(4), row.text(5), row.text(6),
                  row.text(7), row.text(8), row.boolean(9), row.text(10), row.text(11));
    center.idCentro = row.integer(0);
    return center;
}
