// SPDX-License-Identifier: Apache-2.0
// A second manager, signed in with its own session, and a user id that names nobody try every
// operation on the first manager's data: each is refused (another manager's record as if it
// did not exist, the unknown user for want of a session) and the first manager reads back
// exactly what it had.

#include <gtest/gtest.h>

#include <algorithm>

#include "model/Operations.h"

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
    const Manager owner = createManager("primera@correo.example");
    const std::int64_t client = createClient(owner, "Olga", "Ortiz");
    const std::int64_t item = createEquipment(owner, "Remo");
    ASSERT_EQ(api->post("/api/cuotas/crear", Forms::receipt(client, "25.0"), owner.user).status,
              200);
    const ApiAnswer reserved = api->post(
        "/api/equipamiento/reservar",
        Forms::reservation(item, client, "2024-06-01T10:00:00", "2024-06-01T11:00:00"), owner.user);
    ASSERT_EQ(reserved.status, 200);
    const ApiAnswer paid =
        api->post("/api/pagos/crear", Forms::payment(client, 6, 2024), owner.user);
    ASSERT_EQ(paid.status, 200);
    const std::int64_t reservation = reserved.json().at("idReserva").get<std::int64_t>();
    const std::int64_t payment = paid.json().at("idPagoAbonado").get<std::int64_t>();

    // The second manager's own centre, client and item.
    const Manager intruder = createManager("segundo@correo.example");
    const std::int64_t intruderClient = createClient(intruder, "Iván", "Iglesias");
    const std::int64_t intruderItem = createEquipment(intruder, "Cinta");

    const nlohmann::json ownerBefore = snapshotOf(*api, owner, 6, 2024);
    const nlohmann::json intruderBefore = snapshotOf(*api, intruder, 6, 2024);
    const auto rowsBefore = rowCounts(database->location());

    nlohmann::json moved = Forms::client(intruder.centre, "Olga", "Robada", client);
    const std::vector<Attempt> attempts = {
        {api::getCenter, "", {owner.user}},
        {api::createCenters, "for the manager", {}, Forms::center(owner.user, "X"), 403},
        {api::getClientsCenter, "", {owner.centre}},
        {api::getClientInformation, "", {client}},
        {api::createClient, "", {}, Forms::client(owner.centre, "Intruso", "Intruso")},
        {api::updateClient, "", {}, Forms::client(owner.centre, "Olga", "Cambiada", client)},
        {api::updateClient, "moved to own centre", {}, moved},
        {api::createReceipt, "", {}, Forms::receipt(client, "1.0")},
        {api::getReceiptForUser, "", {client}},
        {api::getEquipmentsForCenter, "", {owner.centre}},
        {api::createEquipment, "", {}, Forms::equipment(owner.centre, "Intruso")},
        {api::createReservationForEquipment,
         "of item for its client",
         {},
         Forms::reservation(item, client, "2024-07-01T10:00:00", "2024-07-01T11:00:00")},
        {api::createReservationForEquipment,
         "of item for own client",
         {},
         Forms::reservation(item, intruderClient, "2024-07-02T10:00:00", "2024-07-02T11:00:00")},
        {api::createReservationForEquipment,
         "of own item for its client",
         {},
         Forms::reservation(intruderItem, client, "2024-07-03T10:00:00", "2024-07-03T11:00:00")},
        {api::cancelReservation, "", {reservation}},
        {api::updateEquipment, "", {}, Forms::itemUpdate(item, owner.centre, "Robado", "X")},
        {api::updateEquipment,
         "moved to own centre",
         {},
         Forms::itemUpdate(item, intruder.centre, "Robado", "X")},
        {api::deleteEquipment, "", {item}},
        {api::getPendingPayments, "", {owner.centre, 6, 2024}},
        {api::getPaidPayments, "", {owner.centre, 6, 2024}},
        {api::createPayment, "", {}, Forms::payment(client, 7, 2024)},
        {api::getMonthSummary, "", {owner.centre, 6, 2024}},
        {api::getDebts, "", {owner.centre}},
        {api::voidPayment, "", {payment}},
    };
    // Every operation on a centre's data is tried (logout touches none: SessionsTest holds it).
    for (const Operation* operation : api::all) {
        const bool tried = std::ranges::any_of(
            attempts, [&](const Attempt& attempt) { return &attempt.operation == operation; });
        EXPECT_TRUE(tried || operation->account() || operation == &api::logout)
            << operation->name << " is not tried";
    }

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
    // The account operation that names a user in its header: that user has credentials.
    EXPECT_EQ(api->post("/api/credenciales/crear",
                        Forms::credentials("robo@correo.example", "clave-robada"), owner.user)
                  .status,
              409);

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
