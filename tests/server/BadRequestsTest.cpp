// SPDX-License-Identifier: Apache-2.0
// Requests the application never sends: bodies that are not JSON, lack a member or hold one
// of the wrong type, bodies over 1 MiB, ids that are not decimal integers. Each is refused
// with 400 (or 413) and a short JSON error, and nothing changes.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "model/Operations.h"

#include "tests/server/support/OperationRequests.h"
#include "tests/server/support/ServerFixture.h"
#include "tests/server/support/Snapshot.h"

namespace {

// Each test starts from a filled centre made in SetUp, sends broken requests through api and
// checks the answers with expectRefused. Tests that could leave something behind take rowCounts
// first and compare afterwards. Valid requests that add rows come after that comparison, or are
// counted in it.
class BadRequestsTest : public ServerTest {
protected:
    // A fatal failure here keeps the test body from running, so the tests may use full, manager
    // and client without checking them.
    void SetUp() override {
        ServerTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, and a skip does the
        // same, so both are tested before anything is built on the server.
        if (!IsSkipped() && !HasFatalFailure()) {
            full = createFullCenter("malos@correo.example");
            // Failures recorded inside createFullCenter do not stop this function by themselves.
            // Without this line the tests would run on a half-made centre.
            ASSERT_FALSE(HasFailure());
            manager = full.manager;
            client = full.client;
        }
    }

    // Uses EXPECT, not ASSERT, so a loop over many cases goes on after one fails; what tells which
    // case it was.
    void expectRefused(const ApiAnswer& answer, int status, const std::string& what) {
        EXPECT_EQ(answer.status, status) << what << ": " << answer.text;
        const nlohmann::json error = answer.json();
        // The order of the conditions matters: contains guards the lookup, because operator[] on a
        // const json must not be given a key that is absent.
        EXPECT_TRUE(error.is_object() && error.contains("error") && error["error"].is_string())
            << what << ": " << answer.text;
    }

    // What createFullCenter made; operationRequests builds its valid requests from it. The two
    // members below are copies of parts of it, kept for short access.
    FullCenter full;
    Manager manager;
    std::int64_t client = 0;
};

// Members whose value must be a text of a fixed form, by operation; a text that breaks it is
// refused.
const std::map<const Operation*, std::vector<std::pair<const char*, const char*>>> badTexts = {
    {&api::createUser, {{"fechaNacimiento", "12/05/1990"}, {"fechaNacimiento", "1990-13-01"}}},
    {&api::createClient,
     {{"fechaNacimiento", "2000-02-30"}, {"fechaNacimiento", "2000-01-01T00:00:00"}}},
    {&api::updateClient, {{"fechaNacimiento", ""}}},
    {&api::createReceipt,
     {{"idAbonado", "7a"},
      {"idAbonado", " 7"},
      {"idAbonado", "99999999999999999999"},
      {"importe", "treinta"},
      {"importe", "inf"},
      {"importe", "nan"},
      {"importe", ""},
      {"importe", "1e308"},
      {"importe", "-1e10"},
      {"importe", "30.555"},
      {"importe", "0.001"}}},
    {&api::createEquipment, {{"idCentroDeportivo", "+1"}, {"idCentroDeportivo", "1.0"}}},
    {&api::createReservationForEquipment,
     {{"reservaDesde", "2024-01-01 10:00:00"},
      {"reservaDesde", "2024-01-01T10:00"},
      {"reservaHasta", "2024-01-01T25:00:00"},
      {"reservaHasta", "2024-01-01T11:00:00Z"}}},
    {&api::updateEquipment,
     {{"idEquipamiento", "+1"}, {"idEquipamiento", ""}, {"idCentroDeportivo", "1 "}}},
    {&api::createPayment, {{"mes", "marzo"}, {"anio", "2024.0"}}},
    {&api::saveCreditorData,
     {{"idCentro", "doce"},
      {"iban", "ES9121000418450200051333"},
      {"identificadorAcreedor", "ES78000B85626240"},
      {"titular", "12345678901234567890123456789012345678901234567890123456789012345678901"},
      {"bic", "CAIXES"}}},
    {&api::saveMandate,
     {{"idAbonado", "1 "},
      {"iban", "ES91 2100"},
      {"referencia", "CON ESPACIO"},
      {"referencia", "//"},
      {"referencia", "123456789012345678901234567890123456"},
      {"fechaFirma", "03/01/2027"}}},
    {&api::createRemittance,
     {{"mes", "13"},
      {"anio", "27"},
      {"fechaCobro", "2099-01-03"},  // a Saturday
      {"fechaCobro", "2099-12-25"},
      {"fechaCobro", "2020-01-02"},  // long past
      {"fechaCobro", "2099-02-30"}}},
    {&api::returnDebit, {{"motivo", "XX01"}, {"motivo", "am04"}, {"motivo", "AM04 "}}},
};

// Texts longer than their member takes, in code points, or blank where one is required; each
// is refused with 400 naming the member, and one code point fewer is taken.
struct TextLimitCase {
    // Compared by address with OperationRequest::operation, so it must point at the api object
    // itself, not at a copy.
    const Operation* operation;
    // Serves twice: as the JSON key to overwrite and as the text the error answer must contain.
    const char* member;
    std::size_t longest;  // 0: the case is a blank text
};
// An operation listed here must also be among operationRequests(full), since routeOf dereferences
// what it finds without comparing it with end().
const std::vector<TextLimitCase> textLimits = {
    {&api::createUser, "nombre", 100},
    {&api::createUser, "apellidos", 150},
    {&api::createUser, "ciudad", 100},
    {&api::createUser, "provincia", 100},
    {&api::createUser, "pais", 100},
    {&api::createUser, "email", 254},
    {&api::createUser, "nombre", 0},
    {&api::createUser, "apellidos", 0},
    {&api::createCredentials, "email", 254},
    {&api::createCredentials, "password", 256},
    {&api::login, "email", 254},
    {&api::createCenters, "nombreCentro", 200},
    {&api::createCenters, "direccion", 200},
    {&api::createCenters, "emailContacto", 200},
    {&api::createCenters, "nombreCentro", 0},
    {&api::createClient, "nombre", 100},
    {&api::createClient, "apellidos", 150},
    {&api::createClient, "direccion", 200},
    {&api::createClient, "ciudad", 100},
    {&api::createClient, "codigoPostal", 10},
    {&api::createClient, "email", 254},
    {&api::createClient, "numeroTelefono", 30},
    {&api::createClient, "nombre", 0},
    {&api::updateClient, "apellidos", 150},
    {&api::updateClient, "apellidos", 0},
    {&api::createEquipment, "nombreEquipamiento", 100},
    {&api::createEquipment, "descripcionEquipamiento", 2000},
    {&api::createEquipment, "nombreEquipamiento", 0},
    {&api::updateEquipment, "nombreEquipamiento", 100},
};

// Changes one member at a time in an otherwise valid body, so the 400 can be put down to that
// member.
TEST_P(BadRequestsTest, TextsPastTheirLimitOrBlankAreRefusedNamingTheMember) {
    const std::vector<OperationRequest> routes = operationRequests(full);
    const auto routeOf = [&](const Operation* operation) {
        return *std::find_if(routes.begin(), routes.end(),
                             [&](const OperationRequest& r) { return r.operation == operation; });
    };
    // Taken after SetUp, so the centre's own rows are already in the count.
    const auto rowsBefore = rowCounts(database->location());
    // "ñ" is two bytes and one code point.
    const auto text = [](std::size_t codePoints) {
        // text(100) is 200 bytes long, so a limit counted in bytes would refuse a text that must
        // be taken, and the acceptance checks at the end would fail.
        std::string written;
        for (std::size_t index = 0; index < codePoints; ++index) written += "ñ";
        return written;
    };
    for (const TextLimitCase& limit : textLimits) {
        const OperationRequest route = routeOf(limit.operation);
        const std::string what = std::string(limit.operation->name) + " " + limit.member;
        nlohmann::json body = route.body;
        // A limit of 100 sends 101 code points. The blank case is spaces around a tab rather than
        // an empty string, so a check for emptiness alone would let it through.
        body[limit.member] = limit.longest == 0 ? std::string(" \t ") : text(limit.longest + 1);
        const ApiAnswer answer =
            api->send(std::string(methodName(limit.operation->method)), route.path(), body.dump(),
                      api->headersFor(route.user ? route.user : manager.user));
        expectRefused(answer, 400, what);
        // The status alone could come from another fault in the body; finding the member's name
        // ties the refusal to the text that was changed.
        EXPECT_NE(answer.text.find(limit.member), std::string::npos) << what << ": " << answer.text;
    }
    // Must stay ahead of the accepted requests below, which add rows.
    EXPECT_EQ(rowCounts(database->location()), rowsBefore);

    // At the limit, the longest texts are taken.
    nlohmann::json user = Forms::user(text(100), text(150));
    // 100 and 150 are the limits of nombre and apellidos in textLimits; if a limit changes there,
    // it has to change here too.
    EXPECT_EQ(api->post("/api/usuarios/crear", user, std::nullopt).status, 200);
    nlohmann::json item = Forms::equipment(manager.centre, text(100));
    item["descripcionEquipamiento"] = text(2000);
    // Both texts are at their limit in one request: 100 code points of name and 2000 of
    // description.
    EXPECT_EQ(api->post("/api/equipamiento/crear", item, manager.user).status, 200);
    // No negative fee.
    expectRefused(api->post("/api/cuotas/crear", Forms::receipt(client, "-5.0"), manager.user), 400,
                  "a negative fee");
}

// A value of another JSON type than the member's own.
nlohmann::json wrongType(const nlohmann::json& value) {
    // A text becomes a bare number, so "Ana" is replaced by 12.
    if (value.is_string()) {
        return 12;
    }
    if (value.is_boolean() || value.is_object()) {
        return "12";
    }
    // The digits are quoted on purpose: a reader that converts "12" to 12 would accept the body
    // and fail the test.
    return "12";  // numbers
}

// Works in three stages: send faulty variants of each write, compare the state with the one taken
// before, then send the valid bodies. The last stage changes data and ends the session, so it
// cannot come earlier.
TEST_P(BadRequestsTest, MalformedBodiesOnEveryWriteAreRefusedAndChangeNothing) {
    // Every operation that takes a body, the logout last: its valid body ends the manager's
    // session.
    std::vector<OperationRequest> routes = operationRequests(full);
    std::erase_if(routes, [](const OperationRequest& route) {
        const bool bodiless = route.operation->method == HttpMethod::get ||
                              route.operation->method == HttpMethod::del;
        // Checks the list while filtering it: a route has a null body exactly when it is a GET or
        // a DELETE. A write that came with a null body would have no members to break below.
        EXPECT_EQ(route.body.is_null(), bodiless) << route.operation->name;
        return bodiless;
    });
    // The stable form keeps the other routes in the order operationRequests gave them, which is
    // the order the valid bodies are sent in at the end.
    std::stable_partition(routes.begin(), routes.end(), [](const OperationRequest& route) {
        return route.operation != &api::logout;
    });

    // Read through the API, this shows a value altered in place, which the row counts would miss;
    // the counts in turn show added rows that the snapshot does not list.
    const nlohmann::json before = snapshotOf(*api, manager, 7, 2024);
    const auto rowsBefore = rowCounts(database->location());
    // The account operations too go with the manager's header and session: they ignore them.
    const auto headersFor = [&](const OperationRequest& route) {
        return api->headersFor(route.user ? route.user : manager.user);
    };

    for (const OperationRequest& route : routes) {
        const std::string name(route.operation->name);
        const std::string method(methodName(route.operation->method));
        const std::string path(route.operation->path);
        const httplib::Headers headers = headersFor(route);
        // Fixes method, path and headers for the current route, so the calls below differ in the
        // body alone.
        const auto refused = [&](const std::string& body, const std::string& what) {
            expectRefused(api->send(method, path, body, headers), 400, name + ", " + what);
        };
        refused("", "empty body");
        refused("{\"nombre\": ", "not JSON");
        refused("nombre=Ana", "a form, not JSON");
        // From here to "null" the bodies are valid JSON, but their top level is not an object.
        refused("[]", "an array");
        refused("\"texto\"", "a bare string");
        refused("null", "null");
        // Every variant starts from a fresh copy of the valid body and so carries one fault.
        // Reusing a copy would let an earlier fault cause the refusal and hide a check that is not
        // made.
        for (const auto& [key, value] : route.body.items()) {
            nlohmann::json missing = route.body;
            missing.erase(key);
            refused(missing.dump(2), "without " + key);
            // A client's date of birth is null while it is unknown (ClientRoutesTest).
            const bool nullable =
                key == "fechaNacimiento" && (name == "createClient" || name == "updateClient");
            nlohmann::json nulled = route.body;
            nulled[key] = nullptr;
            if (!nullable) refused(nulled.dump(2), key + " null");
            if (value.is_string()) {
                nlohmann::json withNul = route.body;
                // The length 3 is needed: built from the literal alone, the string would end at
                // the NUL and be a plain "a".
                withNul[key] = std::string("a\0b", 3);
                refused(withNul.dump(2), key + " holding U+0000");
            }
            nlohmann::json retyped = route.body;
            retyped[key] = wrongType(value);
            refused(retyped.dump(2), key + " of another type");
            // A reader that cuts 1.5 down to 1 would accept the body, so whole-number members get
            // this extra case.
            if (value.is_number_integer()) {
                nlohmann::json fractional = route.body;
                fractional[key] = 1.5;
                refused(fractional.dump(2), key + " fractional");
            }
        }
        // Looked up by the operation's address. Operations without an entry have no texts of a
        // fixed form to break and are done here.
        const auto texts = badTexts.find(route.operation);
        if (texts == badTexts.end()) continue;
        for (const auto& [key, text] : texts->second) {
            nlohmann::json broken = route.body;
            broken[key] = text;
            refused(broken.dump(2), std::string(key) + " = \"" + text + "\"");
        }
    }
    // The payment's client is an object holding a numeric idAbonado.
    for (const nlohmann::json& inner :
         {nlohmann::json::object(), nlohmann::json{{"idAbonado", std::to_string(client)}},
          nlohmann::json{{"idAbonado", nullptr}}}) {
        // The loop above replaced the client as a whole; here the outer object stays and its
        // inside is wrong: empty, the real id written as text, or null.
        nlohmann::json body = Forms::payment(client, 7, 2024);
        body["idAbonado"] = inner;
        expectRefused(
            api->send("POST", "/api/pagos/crear", body.dump(2), api->headersFor(manager.user)), 400,
            "payment client " + inner.dump());
    }

    // Compared before the valid bodies go out, as those do change the data.
    EXPECT_EQ(snapshotOf(*api, manager, 7, 2024), before);
    EXPECT_EQ(rowCounts(database->location()), rowsBefore);

    // The valid bodies are accepted, so the refusals above came from the faults alone.
    for (const OperationRequest& route : routes) {
        const ApiAnswer answer = api->send(std::string(methodName(route.operation->method)),
                                           route.path(), route.bodyText(), headersFor(route));
        // 409 rather than 400 means the body itself was accepted and the request then conflicted
        // with what is already stored.
        const bool expectedRefusal = route.operation == &api::createCenters;  // 409
        EXPECT_EQ(answer.status, expectedRefusal ? 409 : 200)
            << route.operation->name << ": " << answer.text;
    }
}

TEST_P(BadRequestsTest, BodiesOverOneMebibyteAreRefusedWith413) {
    const auto rowsBefore = rowCounts(database->location());
    nlohmann::json user = Forms::user();
    // Just under the limit once written: accepted (a member the form does not know is ignored).
    user["relleno"] = std::string(1024 * 1024 - 400, 'a');
    const std::string fits = user.dump();
    // The filler is 1,048,176 bytes, which leaves 400 for the form's other members and the
    // punctuation. If the form outgrows that, the test stops here instead of failing on an
    // unexpected 413.
    ASSERT_LE(fits.size(), 1024u * 1024u);
    EXPECT_EQ(api->post("/api/usuarios/crear", fits, std::nullopt).status, 200);

    // The filler is still in the object, so this body is nearly 2 MiB, well past the limit.
    user["nombre"] = std::string(1024 * 1024, 'a');
    expectRefused(api->post("/api/usuarios/crear", user.dump(), std::nullopt), 413,
                  "user over 1 MiB");
    nlohmann::json client = Forms::client(manager.centre, std::string(2 * 1024 * 1024, 'b'), "X");
    expectRefused(api->post("/api/abonados/crear", client.dump(), manager.user), 413,
                  "client over 1 MiB");

    // Not const, because operator[] on a map may insert. The one user expected on top of the old
    // count is the one from the body that fitted.
    auto rowsAfter = rowCounts(database->location());
    EXPECT_EQ(rowsAfter["users"], rowsBefore.at("users") + 1);
    EXPECT_EQ(rowsAfter["clients"], rowsBefore.at("clients"));
}

TEST_P(BadRequestsTest, IdsThatAreNotDecimalIntegersAreRefused) {
    // The centre's real id, so that paths such as "c" + centre differ from a valid one by a single
    // letter.
    const std::string centre = std::to_string(manager.centre);
    // The cases cover letters, a fraction, a plus sign, hexadecimal, a bare minus and a value
    // above the 64-bit maximum of 9223372036854775807. %20 decodes to a space, before or after the
    // digit. In paths with several numbers one is wrong and the others are valid.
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
        // Written by hand because headersFor takes a numeric id. No Authorization is sent and the
        // path is valid, so the 400 expected here concerns the idUsuario text, not a lacking
        // session.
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

// The operation's path with the given texts for its pieces, in order.
std::string pathWith(const Operation& operation, const std::vector<std::string>& pieces) {
    // Copies the path and puts the next piece in place of each {...}: "/a/{id}/b" with "7" gives
    // "/a/7/b".
    std::string path;
    auto piece = pieces.begin();
    for (std::size_t at = 0; at < operation.path.size(); ++at) {
        if (operation.path[at] == '{') {
            // Nothing checks for the end of pieces, so there must be at least one for each brace
            // pair; the callers size the vector with pieceCount().
            path += *piece++;
            // Moves to the closing brace, and the loop's own increment then steps past it.
            at = operation.path.find('}', at);
        } else {
            path += operation.path[at];
        }
    }
    return path;
}

// Learns the answer to an unknown path first, then checks that no operation in api::all gives it.
// An operation listed in the table but not routed would fail here.
TEST_P(BadRequestsTest, EveryOperationOfTheTableIsServed) {
    // What no operation serves is refused as no resource at all.
    const ApiAnswer unknown = api->get("/api/desconocido/1", manager.user);
    ASSERT_EQ(unknown.status, 404);
    ASSERT_EQ(unknown.json(), (nlohmann::json{{"error", "no such resource"}}));
    // Each operation reads its request: the answer is anything but that.
    for (const Operation* operation : api::all) {
        // With "x" for every id and an empty body, a served operation has something to refuse: the
        // ids if its path has them, the body otherwise.
        const std::vector<std::string> ids(operation->pieceCount(), "x");
        const ApiAnswer answer =
            api->send(std::string(methodName(operation->method)), pathWith(*operation, ids), "",
                      api->headersFor(manager.user));
        expectRefused(answer, 400, std::string(operation->name));
        EXPECT_NE(answer.json(), unknown.json()) << operation->name;
    }
}

// Puts the fault in one position at a time: a path with three ids is sent as 1x/1/1, 1/1x/1 and
// 1/1/1x. An operation without ids in its path sends nothing.
TEST_P(BadRequestsTest, EveryIdOfEveryPathMustBeADecimalInteger) {
    const httplib::Headers headers = api->headersFor(manager.user);
    for (const Operation* operation : api::all) {
        for (std::size_t bad = 0; bad < operation->pieceCount(); ++bad) {
            std::vector<std::string> ids(operation->pieceCount(), "1");
            // Starts with a digit on purpose: a parser that stops at the first other character
            // would read it as 1.
            ids[bad] = "1x";
            const std::string path = pathWith(*operation, ids);
            expectRefused(api->send(std::string(methodName(operation->method)), path, "", headers),
                          400, path);
        }
    }
}

// TEST_P only defines the tests; they run once the suite is instantiated with parameters, so this
// line must stay.
CENTRO_ENGINE_TESTS(BadRequestsTest);

}  // namespace
