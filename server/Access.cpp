#include "server/Access.h"

#include <string_view>

namespace {

// Shared by the client and equipment checks: the query yields the item's centre and that
// centre's manager.
Outcome<std::int64_t> owned(SqlSession& sql, std::int64_t actorId, std::string_view query,
                            std::int64_t id, const char* what)
{
    if (auto refused = Access::actor(sql, actorId)) {
        return *refused;
    }
    const SqlRows rows = sql.query(query, {id});
    if (rows.empty()) {
        return Refusal::notFound(std::string("no such ") + what);
    }
    if (rows.front().integer(1) != actorId) {
        return Refusal::forbidden(std::string("the ") + what + " belongs to another centre");
    }
    return rows.front().integer(0);
}

}  // namespace

namespace Access {

std::optional<ApiError> actor(SqlSession& sql, std::int64_t actorId)
{
    if (sql.query("SELECT 1 FROM users WHERE id = $1", {actorId}).empty()) {
        return Refusal::forbidden("unknown user");
    }
    return std::nullopt;
}

std::optional<ApiError> centre(SqlSession& sql, std::int64_t actorId, std::int64_t centreId)
{
    if (auto refused = actor(sql, actorId)) {
        return refused;
    }
    const SqlRows rows = sql.query("SELECT manager_id FROM centres WHERE id = $1", {centreId});
    if (rows.empty()) {
        return Refusal::notFound("no such centre");
    }
    if (rows.front().integer(0) != actorId) {
        return Refusal::forbidden("the centre belongs to another manager");
    }
    return std::nullopt;
}

Outcome<std::int64_t> client(SqlSession& sql, std::int64_t actorId, std::int64_t clientId)
{
    return owned(sql, actorId,
                 "SELECT c.centre_id, ce.manager_id FROM clients c"
                 " JOIN centres ce ON ce.id = c.centre_id WHERE c.id = $1",
                 clientId, "client");
}

Outcome<std::int64_t> equipment(SqlSession& sql, std::int64_t actorId,
                                std::int64_t equipmentId)
{
    return owned(sql, actorId,
                 "SELECT e.centre_id, ce.manager_id FROM equipment e"
                 " JOIN centres ce ON ce.id = e.centre_id WHERE e.id = $1",
                 equipmentId, "equipment item");
}

}  // namespace Access
