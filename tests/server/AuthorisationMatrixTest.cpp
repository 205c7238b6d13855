// A second manager, and a user id that names nobody, try every operation on the first
// manager's data: each is refused and the first manager reads back exactly what it had.

#include <gtest/gtest.h>

#include "tests/server/support/ServerFixture.h"
#include "tests/server/support/Snapshot.h"

namespace {

class AuthorisationMatrixTest : public ServerTest {};

struct Attempt {
    std::string what;
    std::string method;
    std::string path;
    nlohmann::json body;  // null for GET
};

TEST_P(AuthorisationMatrixTest, NobodyButTheManagerReadsOrChangesItsCentre) {
    // The first manager's centre, with something of every kind in it.
    const Manager owner = createManager("primera@correo.example");
    const std::int64_t client = createClient(owner, "Olga", "Ortiz");
    const std::int64_t item = createEquipment(owner, "Remo");
    ASSERT_EQ(api->post("/api/cuotas/crear", Forms::fee(client, "25.0"), owner.user).status, 200);
    ASSERT_EQ(
        api->post("/api/equipamiento/reservar",
                  Forms::reservation(item, client, "2024-06-01T10:00:00", "2024-06-01T11:00:00"),
                  owner.user)
            .status,
        200);
    ASSERT_EQ(api->post("/api/pagos/crear", Forms::payment(client, 6, 2024), owner.user).status,
              200);

    // The second manager's own centre, client and item.
    const Manager intruder = createManager("segundo@correo.example");
    const std::int64_t intruderClient = createClient(intruder, "Iván", "Iglesias");
    const std::int64_t intruderItem = createEquipment(intruder, "Cinta");

    const nlohmann::json ownerBefore = snapshotOf(*api, owner, 6, 2024);
    const nlohmann::json intruderBefore = snapshotOf(*api, intruder, 6, 2024);
    const auto rowsBefore = rowCounts(database->location());

    const std::string centre = std::to_string(owner.centre);
    const std::string clientId = std::to_string(client);
    nlohmann::json moved = Forms::client(intruder.centre, "Olga", "Robada", client);
    const std::vector<Attempt> attempts = {
        {"centre lookup", "GET", "/api/centros/usuario/" + std::to_string(owner.user), nullptr},
        {"centre for the manager", "POST", "/api/centros/crear", Forms::centre(owner.user, "X")},
        {"client list", "GET", "/api/abonados/centro/" + centre, nullptr},
        {"client read", "GET", "/api/abonados/" + clientId, nullptr},
        {"client creation", "POST", "/api/abonados/crear",
         Forms::client(owner.centre, "Intruso", "Intruso")},
        {"client update", "PUT", "/api/abonados/actualizar",
         Forms::client(owner.centre, "Olga", "Cambiada", client)},
        {"client moved to own centre", "PUT", "/api/abonados/actualizar", moved},
        {"fee creation", "POST", "/api/cuotas/crear", Forms::fee(client, "1.0")},
        {"fee read", "GET", "/api/cuotas/" + clientId, nullptr},
        {"equipment list", "GET", "/api/equipamiento/centro/" + centre, nullptr},
        {"equipment creation", "POST", "/api/equipamiento/crear",
         Forms::equipment(owner.centre, "Intruso")},
        {"reservation of item for its client", "POST", "/api/equipamiento/reservar",
         Forms::reservation(item, client, "2024-07-01T10:00:00", "2024-07-01T11:00:00")},
        {"reservation of item for own client", "POST", "/api/equipamiento/reservar",
         Forms::reservation(item, intruderClient, "2024-07-02T10:00:00", "2024-07-02T11:00:00")},
        {"reservation of own item for its client", "POST", "/api/equipamiento/reservar",
         Forms::reservation(intruderItem, client, "2024-07-03T10:00:00", "2024-07-03T11:00:00")},
        {"pending payments", "GET", "/api/pagos/pendientes/" + centre + "/6/2024", nullptr},
        {"paid payments", "GET", "/api/pagos/abonados/" + centre + "/6/2024", nullptr},
        {"payment", "POST", "/api/pagos/crear", Forms::payment(client, 7, 2024)},
    };

    constexpr std::int64_t nobody = 987654321;
    for (const std::int64_t actor : {intruder.user, nobody}) {
        for (const Attempt& attempt : attempts) {
            const httplib::Headers headers = {{"Content-Type", "application/json"},
                                              {"idUsuario", std::to_string(actor)}};
            const ApiAnswer answer =
                api->send(attempt.method, attempt.path,
                          attempt.body.is_null() ? "" : attempt.body.dump(2), headers);
            EXPECT_EQ(answer.status, 403)
                << attempt.what << " as user " << actor << ": " << answer.text;
            EXPECT_TRUE(answer.json().at("error").is_string()) << attempt.what;
        }
    }
    // The account operation that names a user in its header: that user has credentials.
    EXPECT_EQ(api->post("/api/credenciales/crear", Forms::credentials("robo@correo.example", "x"),
                        owner.user)
                  .status,
              409);

    EXPECT_EQ(snapshotOf(*api, owner, 6, 2024), ownerBefore);
    EXPECT_EQ(snapshotOf(*api, intruder, 6, 2024), intruderBefore);
    EXPECT_EQ(rowCounts(database->location()), rowsBefore);
    // Nothing was registered for July either, by anyone.
    const ApiAnswer july = api->get("/api/pagos/abonados/" + centre + "/7/2024", owner.user);
    EXPECT_EQ(july.json(), nlohmann::json::array());
}

CENTRO_ENGINE_TESTS(AuthorisationMatrixTest);

}  // namespace
