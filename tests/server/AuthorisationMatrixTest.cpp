// SPDX-License-Identifier: Apache-2.0
// A second manager, signed in with its own session, and a user id that names nobody try every
// operation on the first manager's data: each is refused (another manager's record as if it
// did not exist, the unknown user for want of a session) and the first manager reads back
// exactly what it had.

#include <gtest/gtest.h>

#include "model/Operations.h"

#include "tests/server/support/OperationRequests.h"
#include "tests/server/support/ServerFixture.h"
#include "tests/server/support/Snapshot.h"

namespace {

class AuthorisationMatrixTest : public ServerTest {};

// One operation of the table tried on the first manager's data.
struct Attempt {
    const Operation& operation;
    std::string what;               // beside the operation's name, when it has several
    std::vector<std::int64_t> ids;  // the path's pieces
    nlohmann::json body = nullptr;  // null for none
    int status = 404;               // the intruder's answer
};

TEST_P(AuthorisationMatrixTest, NobodyButTheManagerReadsOrChangesItsCentre) {
    // The first manager's centre, with something of every kind in it.
    const FullCenter full = createFullCenter("primera@correo.example");
    ASSERT_FALSE(HasFailure());
    const Manager& owner = full.manager;
    const std::int64_t client = full.client;
    const std::int64_t item = full.item;

    // The second manager's own centre, client and item.
    const Manager intruder = createManager("segundo@correo.example");
    const std::int64_t intruderClient = createClient(intruder, "Iván", "Iglesias");
    const std::int64_t intruderItem = createEquipment(intruder, "Cinta");

    const nlohmann::json ownerBefore = snapshotOf(*api, owner, 6, 2024);
    const nlohmann::json intruderBefore = snapshotOf(*api, intruder, 6, 2024);
    const auto rowsBefore = rowCounts(database->location());

    // Every operation on a centre's data is tried as its manager would send it (logout touches
    // none: SessionsTest holds it), and then with the intruder's own records mixed in.
    std::vector<Attempt> attempts;
    for (const OperationRequest& request : operationRequests(full)) {
        if (request.operation->account() || request.operation == &api::logout) continue;
        const bool forTheManager = request.operation == &api::createCenters;
        attempts.push_back({*request.operation, forTheManager ? "for the manager" : "",
                            request.pieces, request.body, forTheManager ? 403 : 404});
    }
    const std::vector<Attempt> mixed = {
        {api::updateClient,
         "moved to own centre",
         {},
         Forms::client(intruder.centre, "Olga", "Robada", client)},
        {api::createReservationForEquipment,
         "of item for own client",
         {},
         Forms::reservation(item, intruderClient, "2024-07-02T10:00:00", "2024-07-02T11:00:00")},
        {api::createReservationForEquipment,
         "of own item for its client",
         {},
         Forms::reservation(intruderItem, client, "2024-07-03T10:00:00", "2024-07-03T11:00:00")},
        {api::updateEquipment,
         "moved to own centre",
         {},
         Forms::itemUpdate(item, intruder.centre, "Robado", "X")},
    };
    for (const Attempt& attempt : mixed) attempts.push_back(attempt);

    constexpr std::int64_t nobody = 987654321;
    for (const std::int64_t actor : {intruder.user, nobody}) {
        for (const Attempt& attempt : attempts) {
            const std::string what = std::string(attempt.operation.name) + " " + attempt.what;
            const ApiAnswer answer = api->send(std::string(methodName(attempt.operation.method)),
                                               attempt.operation.pathWith(attempt.ids),
                                               attempt.body.is_null() ? "" : attempt.body.dump(2),
                                               api->headersFor(actor));
            EXPECT_EQ(answer.status, actor == nobody ? 401 : attempt.status)
                << what << " as user " << actor << ": " << answer.text;
            EXPECT_TRUE(answer.json().at("error").is_string()) << what;
        }
    }
    // The account operation that names a user in its header: that user has credentials, and the
    // session it shows is no setup token.
    EXPECT_EQ(api->post("/api/credenciales/crear",
                        Forms::credentials("robo@correo.example", "clave-robada"), owner.user)
                  .status,
              401);

    EXPECT_EQ(snapshotOf(*api, owner, 6, 2024), ownerBefore);
    EXPECT_EQ(snapshotOf(*api, intruder, 6, 2024), intruderBefore);
    EXPECT_EQ(rowCounts(database->location()), rowsBefore);
    // Nothing was registered for July either, by anyone.
    const ApiAnswer july =
        api->get("/api/pagos/abonados/" + std::to_string(owner.centre) + "/7/2024", owner.user);
    EXPECT_EQ(july.json(), nlohmann::json::array());
}

CENTRO_ENGINE_TESTS(AuthorisationMatrixTest);

}  // namespace
