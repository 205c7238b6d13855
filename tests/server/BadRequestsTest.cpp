// Requests the application never sends: bodies that are not JSON, lack a member or hold one
// of the wrong type, bodies over 1 MiB, ids that are not decimal integers. Each is refused
// with 400 (or 413) and a short JSON error, and nothing changes.

#include <gtest/gtest.h>

#include "tests/server/support/ServerFixture.h"
#include "tests/server/support/Snapshot.h"

namespace {

class BadRequestsTest : public ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        if (!IsSkipped() && !HasFatalFailure()) {
            manager = createManager("malos@correo.example");
            client = createClient(manager, "Bea", "Bueno");
            item = createEquipment(manager, "Remo");
        }
    }

    void expectRefused(const ApiAnswer& answer, int status, const std::string& what) {
        EXPECT_EQ(answer.status, status) << what << ": " << answer.text;
        const nlohmann::json error = answer.json();
        EXPECT_TRUE(error.is_object() && error.contains("error") && error["error"].is_string())
            << what << ": " << answer.text;
    }

    Manager manager;
    std::int64_t client = 0;
    std::int64_t item = 0;
};

struct WriteRoute {
    const char* method;
    const char* path;
    nlohmann::json validBody;
    // Members whose value must be a text of a fixed form; a text that breaks it is refused.
    std::vector<std::pair<const char*, const char*>> badTexts;
    std::int64_t actor = 0;  // the idUsuario header when not the manager's
};

// A value of another JSON type than the member's own.
nlohmann::json wrongType(const nlohmann::json& value) {
    if (value.is_string()) {
        return 12;
    }
    if (value.is_boolean() || value.is_object()) {
        return "12";
    }
    return "12";  // numbers
}

TEST_P(BadRequestsTest, MalformedBodiesOnEveryWriteAreRefusedAndChangeNothing) {
    const ApiAnswer fresh = api->post("/api/usuarios/crear", Forms::user(), std::nullopt);
    ASSERT_EQ(fresh.status, 200);
    const std::int64_t freshUser = fresh.json().at("idUsuario").get<std::int64_t>();
    const std::vector<WriteRoute> routes = {
        {"POST",
         "/api/usuarios/crear",
         Forms::user(),
         {{"fechaNacimiento", "12/05/1990"}, {"fechaNacimiento", "1990-13-01"}}},
        {"POST",
         "/api/credenciales/login",
         Forms::credentials("malos@correo.example", "clave-1"),
         {}},
        {"POST",
         "/api/credenciales/crear",
         Forms::credentials("otro@correo.example", "x"),
         {},
         freshUser},
        {"POST", "/api/centros/crear", Forms::centre(manager.user, "Otro"), {}},
        {"POST",
         "/api/abonados/crear",
         Forms::client(manager.centre, "Nuevo", "Nuevo"),
         {{"fechaNacimiento", "2000-02-30"}, {"fechaNacimiento", "2000-01-01T00:00:00"}}},
        {"PUT",
         "/api/abonados/actualizar",
         Forms::client(manager.centre, "Bea", "Otra", client),
         {{"fechaNacimiento", ""}}},
        {"POST",
         "/api/cuotas/crear",
         Forms::fee(client, "99.0"),
         {{"idAbonado", "7a"},
          {"idAbonado", " 7"},
          {"idAbonado", "99999999999999999999"},
          {"importe", "treinta"},
          {"importe", "inf"},
          {"importe", "nan"},
          {"importe", ""}}},
        {"POST",
         "/api/equipamiento/crear",
         Forms::equipment(manager.centre, "Nuevo"),
         {{"idCentroDeportivo", "+1"}, {"idCentroDeportivo", "1.0"}}},
        {"POST",
         "/api/equipamiento/reservar",
         Forms::reservation(item, client, "2024-01-01T10:00:00", "2024-01-01T11:00:00"),
         {{"reservaDesde", "2024-01-01 10:00:00"},
          {"reservaDesde", "2024-01-01T10:00"},
          {"reservaHasta", "2024-01-01T25:00:00"},
          {"reservaHasta", "2024-01-01T11:00:00Z"}}},
        {"POST",
         "/api/pagos/crear",
         Forms::payment(client, 1, 2024),
         {{"mes", "marzo"}, {"anio", "2024.0"}}},
    };

    const nlohmann::json before = snapshotOf(*api, manager, 1, 2024);
    const auto rowsBefore = rowCounts(database->location());
    const auto headersFor = [&](const WriteRoute& route) {
        return httplib::Headers{
            {"Content-Type", "application/json"},
            {"idUsuario", std::to_string(route.actor ? route.actor : manager.user)}};
    };

    for (const WriteRoute& route : routes) {
        const std::string name = std::string(route.method) + " " + route.path;
        const httplib::Headers headers = headersFor(route);
        const auto refused = [&](const std::string& body, const std::string& what) {
            expectRefused(api->send(route.method, route.path, body, headers), 400,
                          name + ", " + what);
        };
        refused("", "empty body");
        refused("{\"nombre\": ", "not JSON");
        refused("nombre=Ana", "a form, not JSON");
        refused("[]", "an array");
        refused("\"texto\"", "a bare string");
        refused("null", "null");
        for (const auto& [key, value] : route.validBody.items()) {
            nlohmann::json missing = route.validBody;
            missing.erase(key);
            refused(missing.dump(2), "without " + key);
            nlohmann::json nulled = route.validBody;
            nulled[key] = nullptr;
            refused(nulled.dump(2), key + " null");
            if (value.is_string()) {
                nlohmann::json withNul = route.validBody;
                withNul[key] = std::string("a\0b", 3);
                refused(withNul.dump(2), key + " holding U+0000");
            }
            nlohmann::json retyped = route.validBody;
            retyped[key] = wrongType(value);
            refused(retyped.dump(2), key + " of another type");
            if (value.is_number_integer()) {
                nlohmann::json fractional = route.validBody;
                fractional[key] = 1.5;
                refused(fractional.dump(2), key + " fractional");
            }
        }
        for (const auto& [key, text] : route.badTexts) {
            nlohmann::json broken = route.validBody;
            broken[key] = text;
            refused(broken.dump(2), std::string(key) + " = \"" + text + "\"");
        }
    }
    // The payment's client is an object holding a numeric idAbonado.
    for (const nlohmann::json& inner :
         {nlohmann::json::object(), nlohmann::json{{"idAbonado", std::to_string(client)}},
          nlohmann::json{{"idAbonado", nullptr}}}) {
        nlohmann::json body = Forms::payment(client, 1, 2024);
        body["idAbonado"] = inner;
        expectRefused(api->send("POST", "/api/pagos/crear", body.dump(2), headersFor({})), 400,
                      "payment client " + inner.dump());
    }

    EXPECT_EQ(snapshotOf(*api, manager, 1, 2024), before);
    EXPECT_EQ(rowCounts(database->location()), rowsBefore);

    // The valid bodies are accepted, so the refusals above came from the faults alone.
    for (const WriteRoute& route : routes) {
        const ApiAnswer answer =
            api->send(route.method, route.path, route.validBody.dump(2), headersFor(route));
        const bool expectedRefusal = std::string(route.path) == "/api/centros/crear";  // 409
        EXPECT_EQ(answer.status, expectedRefusal ? 409 : 200)
            << route.method << " " << route.path << ": " << answer.text;
    }
}

TEST_P(BadRequestsTest, BodiesOverOneMebibyteAreRefusedWith413) {
    const auto rowsBefore = rowCounts(database->location());
    nlohmann::json user = Forms::user();
    // Just under the limit once written: accepted.
    user["nombre"] = std::string(1024 * 1024 - 400, 'a');
    const std::string fits = user.dump();
    ASSERT_LE(fits.size(), 1024u * 1024u);
    EXPECT_EQ(api->post("/api/usuarios/crear", fits, std::nullopt).status, 200);

    user["nombre"] = std::string(1024 * 1024, 'a');
    expectRefused(api->post("/api/usuarios/crear", user.dump(), std::nullopt), 413,
                  "user over 1 MiB");
    nlohmann::json client = Forms::client(manager.centre, std::string(2 * 1024 * 1024, 'b'), "X");
    expectRefused(api->post("/api/abonados/crear", client.dump(), manager.user), 413,
                  "client over 1 MiB");

    auto rowsAfter = rowCounts(database->location());
    EXPECT_EQ(rowsAfter["users"], rowsBefore.at("users") + 1);
    EXPECT_EQ(rowsAfter["clients"], rowsBefore.at("clients"));
}

TEST_P(BadRequestsTest, IdsThatAreNotDecimalIntegersAreRefused) {
    const std::string centre = std::to_string(manager.centre);
    const std::vector<std::string> paths = {
        "/api/abonados/abc",
        "/api/abonados/1.5",
        "/api/abonados/+1",
        "/api/abonados/0x1A",
        "/api/abonados/99999999999999999999",
        "/api/abonados/%201",
        "/api/abonados/1%20",
        "/api/abonados/-",
        "/api/cuotas/uno",
        "/api/centros/usuario/yo",
        "/api/abonados/centro/c" + centre,
        "/api/equipamiento/centro/" + centre + "e",
        "/api/pagos/abonados/x/1/2024",
        "/api/pagos/abonados/" + centre + "/enero/2024",
        "/api/pagos/pendientes/" + centre + "/1/dos",
    };
    for (const std::string& path : paths) {
        expectRefused(api->get(path, manager.user), 400, path);
    }
    // The acting user's header is held to the same rule.
    for (const char* header : {"", "abc", "1 2", "+1", "99999999999999999999", "1.0"}) {
        const httplib::Headers headers = {{"Content-Type", "application/json"},
                                          {"idUsuario", header}};
        expectRefused(api->send("GET", "/api/abonados/centro/" + centre, "", headers), 400,
                      std::string("idUsuario \"") + header + "\"");
    }
    // A negative id is a decimal integer: it names nothing.
    expectRefused(api->get("/api/abonados/-5", manager.user), 404, "negative id");
    // Paths that are no operation at all.
    expectRefused(api->get("/api/abonados", manager.user), 404, "no id");
    expectRefused(api->get("/api/desconocido/1", manager.user), 404, "unknown resource");
}

CENTRO_ENGINE_TESTS(BadRequestsTest);

}  // namespace
