// SPDX-License-Identifier: Apache-2.0
// The import of a spreadsheet's clients, against the real server on both engines: the dry run
// and the import sort the rows alike, only the import stores, and it stores all or nothing.

#include <chrono>
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "model/sepa/SepaText.h"
#include "server/storage/OpenDatabase.h"
#include "tests/server/support/CollectionForms.h"
#include "tests/server/support/RawConnection.h"
#include "tests/server/support/ServerFixture.h"
#include "tests/server/support/Snapshot.h"

namespace {

using Json = nlohmann::json;

// A row with every member empty but those given.
Json row(const std::string& nombre, const std::string& apellidos,
         const Json& given = Json::object()) {
    // The telephone and the date of birth start with acceptable values, so a row given just a name
    // and surnames already imports as new. Rows that rely on this default share one date of birth
    // and must differ in their names to count as different people.
    Json out = {{"nombre", nombre},   {"apellidos", apellidos},
                {"email", ""},        {"numeroTelefono", "600000000"},
                {"direccion", ""},    {"ciudad", ""},
                {"codigoPostal", ""}, {"provincia", ""},
                {"pais", ""},         {"fechaNacimiento", "1983-06-13"},
                {"cuota", ""},        {"iban", ""},
                {"titular", ""},      {"referencia", ""},
                {"fechaFirma", ""}};
    // The given members win over the defaults: {"cuota": "45.5"} replaces the empty cuota and
    // leaves the other members as they were. With the default empty object nothing changes.
    out.update(given);
    return out;
}

// The nested braces become a JSON object because each inner list is a pair that starts with a
// string. With simular true the request is a dry run, with false it stores; filas has to be an
// array of rows.
Json importBody(bool simular, Json filas) { return {{"simular", simular}, {"filas", filas}}; }

// Runs each test against a manager whose centre already holds one client, so an import has
// somebody to recognise. The tests build rows with row(), wrap them with importBody() and post
// them, mostly through send(). Where nothing may be stored, they compare state() from before and
// after the request.
class ClientImportRoutesTest : public ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        // A skip or a fatal failure inside the base SetUp returns from that function alone, so it
        // has to be checked here before api is used.
        if (IsSkipped() || HasFatalFailure()) return;
        manager = createManager("importa@correo.example");
        // The accents in the name and the mixed case of the e-mail address matter: mixedRows()
        // spells both differently and still expects this client to be recognised.
        Json existing = Forms::client(manager.centre, "María José", "Pérez García");
        existing["email"] = "MJ.Perez@Correo.example";
        existing["fechaNacimiento"] = "1980-01-31";
        const ApiAnswer made = api->post("/api/abonados/crear", existing, manager.user);
        // The id is read from this answer, and a refusal would carry none, so the set-up stops
        // here with the server's text as the message.
        ASSERT_EQ(made.status, 200) << made.text;
        existingId = made.json().at("idAbonado").get<std::int64_t>();
    }

    // Takes the centre as an argument because one test posts to a centre that belongs to another
    // manager.
    std::string importPath(std::int64_t centre) const {
        return "/api/abonados/importar/" + std::to_string(centre);
    }
    ApiAnswer send(const Json& body) {
        return api->post(importPath(manager.centre), body.dump(), manager.user);
    }
    // Joins what snapshotOf gathers through the API with the row count of each table, read from
    // the database itself. A row left behind in a table therefore shows up even when the snapshot
    // does not list it.
    Json state() {
        Json out = snapshotOf(*api, manager, 6, 2024);
        for (const auto& [table, count] : rowCounts(database->location()))
            out["rows"][table] = count;
        return out;
    }

    // New, existing (by e-mail, by who they are), repeated and faulty rows, and the answer's
    // rows for them, new ones without ids.
    Json mixedRows() const {
        // The order is part of the data, since mixedAnswer() refers to rows by position. Row 2
        // matches the existing client by e-mail address despite another name; row 3 matches by
        // name and date of birth, despite capitals, missing accents and a double space. Row 4
        // repeats the address of row 1 in another case. The IBANs of rows 5 and 9 differ in the
        // last digit alone, which makes the check digits of row 5 wrong.
        return Json::array({
            row("Ana", "Gómez Ruiz", {{"email", "ana@correo.example"}, {"cuota", "45.5"}}),
            row("Otro", "Nombre", {{"email", "mj.perez@CORREO.example"}}),
            row("MARIA JOSE", "perez  garcia", {{"fechaNacimiento", "1980-01-31"}}),
            row("Ana María", "Gómez", {{"email", "ANA@correo.example"}}),
            row("Luis", "Gil",
                {{"iban", "ES9121000418450200051333"},
                 {"titular", "Luis Gil"},
                 {"fechaFirma", "2019-05-01"}}),
            row("", "Sin Nombre"),
            row("Eva", "Mora", {{"cuota", "45,5"}}),
            row("Juan", "Rey", {{"numeroTelefono", "600-11"}}),
            row("Carmen", "Díaz",
                {{"iban", "ES9121000418450200051332"},
                 {"titular", "Carmen Díaz"},
                 {"referencia", "MANDATO-ANTIGUO-7"},
                 {"fechaFirma", "2008-02-01"}}),
            row("Pilar", "Soto", {{"iban", "ES9121000418450200051332"}}),
        });
    }
    Json mixedAnswer() const {
        // The counts add up to the ten rows sent: 2 + 2 + 6. A fila counts from 1, so fila 9 is at
        // index 8 of the array. A faulty row names a single member: row 10 lacks both titular and
        // fechaFirma, and titular is the one reported. The function reads existingId, so it gives
        // the right ids only after SetUp.
        return {
            {"nuevos", 2},
            {"existentes", 2},
            {"errores", 6},
            {"filas",
             Json::array({
                 {{"fila", 1}, {"resultado", "nuevo"}},
                 {{"fila", 2}, {"resultado", "existente"}, {"idAbonado", existingId}},
                 {{"fila", 3}, {"resultado", "existente"}, {"idAbonado", existingId}},
                 {{"fila", 4},
                  {"resultado", "error"},
                  {"campo", "email"},
                  {"motivo", "la misma persona que la fila 1"}},
                 {{"fila", 5},
                  {"resultado", "error"},
                  {"campo", "iban"},
                  {"motivo", "dígitos de control incorrectos"}},
                 {{"fila", 6}, {"resultado", "error"}, {"campo", "nombre"}, {"motivo", "falta"}},
                 {{"fila", 7},
                  {"resultado", "error"},
                  {"campo", "cuota"},
                  {"motivo", "no es un importe válido"}},
                 {{"fila", 8},
                  {"resultado", "error"},
                  {"campo", "numeroTelefono"},
                  {"motivo", "no es un número de teléfono válido"}},
                 {{"fila", 9}, {"resultado", "nuevo"}},
                 {{"fila", 10},
                  {"resultado", "error"},
                  {"campo", "titular"},
                  {"motivo", "la domiciliación lo necesita"}},
             })}};
    }

    // Owner of the centre the rows go to; send() posts in this manager's name.
    Manager manager;
    // Stays 0 until SetUp has created the client.
    std::int64_t existingId = 0;
};

TEST_P(ClientImportRoutesTest, DryRunSortsEveryRowAndStoresNothing) {
    // Taken before the request; the same call afterwards has to give an equal value.
    const Json before = state();
    const ApiAnswer answer = send(importBody(true, mixedRows()));
    ASSERT_EQ(answer.status, 200) << answer.text;
    // Comparing the whole answer also shows that rows 1 and 9 come without idAbonado, since an
    // extra member would make the objects unequal.
    EXPECT_EQ(answer.json(), mixedAnswer());
    EXPECT_EQ(state(), before);
}

TEST_P(ClientImportRoutesTest, ImportStoresTheNewRowsWithTheirFeesAndNothingElse) {
    const ApiAnswer answer = send(importBody(false, mixedRows()));
    ASSERT_EQ(answer.status, 200) << answer.text;
    Json result = answer.json();
    // The new rows carry the ids they were stored under; the rest reads as in the dry run.
    const std::int64_t ana = result["filas"][0].at("idAbonado").get<std::int64_t>();
    // Index 8 is fila 9, Carmen. Both ids are read before they are erased, because the checks
    // further down look the clients up by them.
    const std::int64_t carmen = result["filas"][8].at("idAbonado").get<std::int64_t>();
    // These ids are known only at run time. Once they are taken out, the answer can be compared
    // with the one the dry run gives.
    result["filas"][0].erase("idAbonado");
    result["filas"][8].erase("idAbonado");
    EXPECT_EQ(result, mixedAnswer());

    const Json list =
        api->get("/api/abonados/centro/" + std::to_string(manager.centre), manager.user).json();
    // One client from SetUp and the new rows 1 and 9; the existing and faulty rows add nobody.
    ASSERT_EQ(list.size(), 3u) << list.dump();
    // Keyed by id, so the checks do not depend on the order of the list.
    std::map<std::int64_t, Json> byId;
    for (const Json& client : list) byId[client.at("idAbonado").get<std::int64_t>()] = client;
    // Two clients under one id would fall together in the map and leave fewer than three entries.
    ASSERT_EQ(byId.size(), 3u);
    EXPECT_EQ(byId[existingId].at("nombre"), "María José");
    EXPECT_EQ(byId[existingId].at("email"), "MJ.Perez@Correo.example");
    EXPECT_EQ(byId[ana].at("apellidos"), "Gómez Ruiz");
    EXPECT_EQ(byId[ana].at("email"), "ana@correo.example");
    EXPECT_EQ(byId[ana].at("fechaNacimiento"), "1983-06-13");
    EXPECT_EQ(byId[carmen].at("nombre"), "Carmen");
    EXPECT_EQ(byId[carmen].at("apellidos"), "Díaz");

    const ApiAnswer fee = api->get("/api/cuotas/" + std::to_string(ana), manager.user);
    ASSERT_EQ(fee.status, 200) << fee.text;
    EXPECT_EQ(fee.json().at("importe"), 45.5);
    // A row has no member for how often the fee is paid; the imported fee reads back as monthly.
    EXPECT_EQ(fee.json().at("periodicidad"), "Mensual");
    // Carmen's mandate is kept with its old reference, Ana has none.
    const ApiAnswer mandate =
        api->get("/api/abonados/mandato/" + std::to_string(carmen), manager.user);
    ASSERT_EQ(mandate.status, 200) << mandate.text;
    EXPECT_EQ(mandate.json().at("referencia"), "MANDATO-ANTIGUO-7");
    EXPECT_EQ(mandate.json().at("iban"), "ES9121000418450200051332");
    EXPECT_EQ(mandate.json().at("titular"), "Carmen Díaz");
    EXPECT_EQ(mandate.json().at("fechaFirma"), "2008-02-01");
    // Row 1 left iban and the other mandate members empty, so no mandate was made for Ana.
    EXPECT_EQ(api->get("/api/abonados/mandato/" + std::to_string(ana), manager.user).status, 404);
    // A row without a fee gives a client without one.
    EXPECT_EQ(api->get("/api/cuotas/" + std::to_string(carmen), manager.user).status, 404);
    EXPECT_EQ(api->get("/api/cuotas/" + std::to_string(existingId), manager.user).status, 404);

    // Sent again, every row is now one the centre has, or a fault.
    const ApiAnswer again = send(importBody(true, mixedRows()));
    ASSERT_EQ(again.status, 200) << again.text;
    // The two rows that counted as new now count as existing, 2 + 2 = 4, and the other six of the
    // ten remain faults.
    EXPECT_EQ(again.json().at("nuevos"), 0);
    EXPECT_EQ(again.json().at("existentes"), 4);
    // Row 1 is recognised as the client the first import stored, under the same id.
    EXPECT_EQ(again.json()["filas"][0].at("idAbonado"), ana);
}

TEST_P(ClientImportRoutesTest, RefusedImportsStoreNothing) {
    // Taken before the second manager is created, which is why the tables that manager fills are
    // evened out at the end.
    const Json before = state();
    const Manager other = createManager("otro@correo.example");
    const ApiAnswer foreign =
        api->post(importPath(other.centre), importBody(false, mixedRows()).dump(), manager.user);
    // A centre of another manager answers 404, although it exists and the rows are the same ones
    // that import elsewhere.
    EXPECT_EQ(foreign.status, 404) << foreign.text;
    // The second row is an object with nombre alone. Absent members refuse the whole request with
    // 400, even with a good row beside it, whereas a member that is present but empty gives at
    // most a fault of its own row inside a 200 answer.
    EXPECT_EQ(
        send(importBody(false, Json::array({row("Ana", "Gil"), Json{{"nombre", "x"}}}))).status,
        400);
    Json tooMany = Json::array();
    // The loop includes its upper bound, so it makes 20,001 rows, one more than the 20000 the
    // answer has to mention.
    for (int i = 0; i <= 20'000; ++i) tooMany.push_back(row("N" + std::to_string(i), "Apellido"));
    const ApiAnswer many = send(importBody(false, tooMany));
    EXPECT_EQ(many.status, 400) << many.text;
    EXPECT_NE(many.text.find("20000"), std::string::npos) << many.text;
    // Beyond 16 MiB the body is not even read.
    RawConnection raw(server->port());
    // Written by hand because the request must announce a body that is never sent, which an
    // ordinary client call would not do.
    std::string header = "POST " + importPath(manager.centre) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    // The manager's own headers go along, so that the refusal is about the size and not about a
    // missing session.
    for (const auto& [name, value] : api->headersFor(manager.user)) {
        header += name + ": " + value + "\r\n";
    }
    // Announces 16,777,217 bytes, one over 16 MiB, and then ends the header. No body follows, so
    // an answer can come only if the server decides from the length alone.
    header += "Content-Length: " + std::to_string(16 * 1024 * 1024 + 1) + "\r\n\r\n";
    ASSERT_TRUE(raw.send(header));
    const RawConnection::Answer huge = raw.read(std::chrono::seconds(10));
    EXPECT_EQ(huge.status, 413) << huge.body;
    EXPECT_NE(huge.body.find("16 MiB"), std::string::npos) << huge.body;

    Json after = state();
    // Creating the second manager adds rows to these four tables, which has nothing to do with the
    // imports. Their counts are taken from the earlier state, so the comparison covers the rest.
    // As before is const, each name must already be a key in it.
    after["rows"]["users"] = before["rows"]["users"];
    after["rows"]["credentials"] = before["rows"]["credentials"];
    after["rows"]["centres"] = before["rows"]["centres"];
    after["rows"]["sessions"] = before["rows"]["sessions"];
    EXPECT_EQ(after, before);
}

TEST_P(ClientImportRoutesTest, ABodyOverOneMebibyteIsTaken) {
    Json rows = Json::array();
    for (int i = 0; i < 5'000; ++i) {
        // The number in the name keeps the rows apart, since they share surnames and date of
        // birth. The long address makes up the size: 5,000 times 150 characters is 750,000 bytes,
        // and the member names and other values bring the body past 1,048,576.
        rows.push_back(row("Nombre" + std::to_string(i), "Apellidos Largos De Familia",
                           {{"direccion", std::string(150, 'd')}, {"cuota", "30"}}));
    }
    const std::string body = importBody(false, rows).dump();
    // Guards the premise of the test: if rows became shorter, a body under the limit would pass
    // without proving anything.
    ASSERT_GT(body.size(), 1024u * 1024u);
    const ApiAnswer answer = api->post(importPath(manager.centre), body, manager.user);
    // The answer can hold 5,000 rows, so a failure prints just its first 200 characters.
    ASSERT_EQ(answer.status, 200) << answer.text.substr(0, 200);
    EXPECT_EQ(answer.json().at("nuevos"), 5'000);
    // The 5,000 imported clients and the one from SetUp.
    EXPECT_EQ(api->get("/api/abonados/centro/" + std::to_string(manager.centre), manager.user)
                  .json()
                  .size(),
              5'001u);
}

TEST_P(ClientImportRoutesTest, OneKeySentTwiceStoresOnce) {
    // Built by hand because send() has no place for the extra header. Both requests use the same
    // key, path and body.
    httplib::Headers headers = api->headersFor(manager.user);
    headers.emplace("Idempotency-Key", "importacion-de-prueba-0001");
    const std::string body = importBody(false, mixedRows()).dump();
    const ApiAnswer first = api->send("POST", importPath(manager.centre), body, headers);
    ASSERT_EQ(first.status, 200) << first.text;
    const ApiAnswer second = api->send("POST", importPath(manager.centre), body, headers);
    EXPECT_EQ(second.status, 200);
    // A second run of the import would find Ana and Carmen already there and answer differently,
    // so equal text shows that the first answer was given again. The count of clients alone could
    // not tell the two apart.
    EXPECT_EQ(second.text, first.text);
    EXPECT_EQ(second.header("Idempotent-Replayed"), "true");
    EXPECT_EQ(api->get("/api/abonados/centro/" + std::to_string(manager.centre), manager.user)
                  .json()
                  .size(),
              3u);
}

// The engine refuses one insert near the end, a client's or a mandate's (after every other new
// client, fee and mandate went in): the import answers 500 and nothing of it is kept.
TEST_P(ClientImportRoutesTest, AFailureHalfWayStoresNothing) {
    // Each pair names the table whose insert is refused and the column in which the last row
    // carries the value Fallo.
    const struct {
        const char* table;
        const char* column;
    } failures[] = {{"clients", "nombre"}, {"mandates", "titular"}};
    const bool sqlite = GetParam() == Engine::sqlite;
    std::string error;
    // A connection of the test's own to the database the server uses, needed to create and drop
    // the triggers.
    const auto db = openDatabase(database->location(), error);
    ASSERT_TRUE(db) << error;
    // Runs the statements in order within one write transaction, so the function and the trigger
    // that calls it are set up together.
    const auto run = [&db](const std::vector<std::string>& statements) {
        return db->transaction(TransactionKind::write, [&statements](SqlSession& sql) {
            for (const std::string& statement : statements) sql.query(statement);
            return true;
        });
    };
    Json rows = mixedRows();
    // Comes last, as row 11, with Fallo as both nombre and titular, so the same rows set off
    // either trigger. By then the other new rows have had their turn, and there is something to
    // undo.
    rows.push_back(row("Fallo", "Al Final",
                       {{"iban", "ES9121000418450200051332"},
                        {"titular", "Fallo"},
                        {"fechaFirma", "2026-11-02"}}));
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.table);
        const std::string table = failure.table;
        const std::string refused = std::string("NEW.") + failure.column + " = 'Fallo'";
        if (sqlite) {
            // In SQLite, ABORT undoes the failing statement but leaves earlier ones in the
            // transaction standing. The rows before it disappear only if the import rolls back its
            // transaction.
            ASSERT_TRUE(
                run({"CREATE TRIGGER import_fails BEFORE INSERT ON " + table + " WHEN " + refused +
                     " BEGIN SELECT RAISE(ABORT, 'the test refuses this row'); END"}));
        } else {
            // PostgreSQL needs a function for the trigger to call. RETURN NEW lets the other rows
            // through; a null from a BEFORE trigger would silently skip the insert.
            ASSERT_TRUE(
                run({"CREATE FUNCTION import_fails() RETURNS trigger LANGUAGE plpgsql AS"
                     " $body$ BEGIN IF " +
                         refused +
                         " THEN RAISE EXCEPTION 'the test refuses this row'; END IF;"
                         " RETURN NEW; END $body$",
                     "CREATE TRIGGER import_fails BEFORE INSERT ON " + table +
                         " FOR EACH ROW EXECUTE FUNCTION import_fails()"}));
        }
        // Taken anew in each round, with the trigger already in place, so that the import is the
        // one thing between the two states.
        const Json before = state();
        const ApiAnswer answer = send(importBody(false, rows));
        EXPECT_EQ(answer.status, 500) << answer.text;
        EXPECT_EQ(state(), before);
        // The next round creates a trigger of the same name, and the last import needs it gone. In
        // PostgreSQL the trigger goes first, because the function cannot be dropped while a
        // trigger depends on it.
        ASSERT_TRUE(run(sqlite ? std::vector<std::string>{"DROP TRIGGER import_fails"}
                               : std::vector<std::string>{"DROP TRIGGER import_fails ON " + table,
                                                          "DROP FUNCTION import_fails()"}));
    }
    // Without the failures the same import goes through, the last row with it.
    const ApiAnswer answer = send(importBody(false, rows));
    ASSERT_EQ(answer.status, 200) << answer.text;
    // Rows 1, 9 and 11. Had a failed attempt kept any of them, that row would now count as
    // existing.
    EXPECT_EQ(answer.json().at("nuevos"), 3);
}

// Each new row's mandate is stored with the client: a reference given is kept, one left empty is
// made anew and unique, one another mandate of the centre has, or an earlier row gave, is the
// row's fault. The dry run finds the same faults.
TEST_P(ClientImportRoutesTest, NewRowsKeepTheirMandatesWithReferencesUniqueInTheCentre) {
    const ApiAnswer taken =
        api->put("/api/abonados/mandato",
                 collectionForms::mandate(existingId, "María José Pérez",
                                          collectionForms::clientIban, "REF-USADA"),
                 manager.user);
    // The fault expected of row 3 depends on REF-USADA being in use, so the test cannot go on
    // without this mandate.
    ASSERT_EQ(taken.status, 200) << taken.text;
    // The rows share one account, written in small letters and with spaces. That is no fault, and
    // the mandates read back with the IBAN in the form of clientIban.
    const auto debit = [](const std::string& titular, const std::string& referencia) {
        return Json{{"iban", "es76 2077 0024 0031 0257 5766"},
                    {"titular", titular},
                    {"referencia", referencia},
                    {"fechaFirma", "2026-11-02"}};
    };
    // Rows 1 and 5 leave the reference to the server, row 2 gives a free one, row 3 uses that of
    // the existing client and row 4 repeats row 2. The holder of row 6 has signs alone.
    const Json rows = Json::array({
        row("Ana", "Sin Referencia", debit("Ana S.", "")),
        row("Bea", "Con Referencia", debit("Bea C.", "REF-NUEVA-1")),
        row("Celia", "Usada", debit("Celia U.", "REF-USADA")),
        row("Dora", "Repetida", debit("Dora R.", "REF-NUEVA-1")),
        row("Eva", "Sin Referencia", debit("Eva S.", "")),
        row("Fina", "Signos", debit("&&&", "")),
    });
    const Json faults = Json::array({
        {{"fila", 3},
         {"resultado", "error"},
         {"campo", "referencia"},
         {"motivo", "otro mandato del centro tiene esa referencia"}},
        {{"fila", 4},
         {"resultado", "error"},
         {"campo", "referencia"},
         {"motivo", "la misma referencia que la fila 2"}},
        {{"fila", 6},
         {"resultado", "error"},
         {"campo", "titular"},
         {"motivo", "no tiene ninguna letra ni cifra"}},
    });
    // The dry run has to come first: after the import, the new rows would be clients the centre
    // already has.
    for (const bool simular : {true, false}) {
        SCOPED_TRACE(simular ? "dry run" : "import");
        const ApiAnswer answer = send(importBody(simular, rows));
        ASSERT_EQ(answer.status, 200) << answer.text;
        const Json result = answer.json();
        const Json& filas = result.at("filas");
        ASSERT_EQ(filas.size(), 6u);
        EXPECT_EQ(result.at("nuevos"), 3);
        // Indexes 2, 3 and 5 are rows 3, 4 and 6, compared whole with the expected faults.
        EXPECT_EQ((Json::array({filas[2], filas[3], filas[5]})), faults);
        // The new rows of a dry run have no ids, so there are no mandates to read.
        if (simular) continue;
        std::set<std::string> references;
        for (const std::size_t i : {0u, 1u, 4u}) {
            const std::int64_t id = filas[i].at("idAbonado").get<std::int64_t>();
            const ApiAnswer mandate =
                api->get("/api/abonados/mandato/" + std::to_string(id), manager.user);
            ASSERT_EQ(mandate.status, 200) << mandate.text;
            EXPECT_EQ(mandate.json().at("iban"), collectionForms::clientIban);
            EXPECT_EQ(mandate.json().at("estado"), "activo");
            const std::string reference = mandate.json().at("referencia");
            // Holds for the reference given in row 2 and for those made for rows 1 and 5.
            EXPECT_TRUE(sepa::isSepaIdentifier(reference)) << reference;
            references.insert(reference);
        }
        // Three different texts from three mandates: the two made by the server differ from each
        // other and from REF-NUEVA-1.
        EXPECT_EQ(references.size(), 3u);
        EXPECT_EQ(references.count("REF-NUEVA-1"), 1u);
        EXPECT_EQ(references.count("REF-USADA"), 0u);
    }
}

// A row without a date of birth imports, known to the centre by its e-mail address alone: the
// same surnames and name without a date are another person. A date still to come is refused.
TEST_P(ClientImportRoutesTest, ABirthDateMayBeLeftEmptyButNotStillToCome) {
    // The first two rows are identical and also carry the existing client's name. Without a date
    // they match neither that client nor each other, so both are new. The third row has another
    // name but the existing client's e-mail address, which is enough to recognise it.
    const ApiAnswer answer = send(importBody(
        false,
        Json::array({
            row("María José", "Pérez García", {{"fechaNacimiento", ""}}),
            row("María José", "Pérez García", {{"fechaNacimiento", ""}}),
            row("Sin", "Fecha", {{"fechaNacimiento", ""}, {"email", "mj.perez@correo.example"}}),
            row("Futura", "Gil", {{"fechaNacimiento", "2999-01-01"}}),
        })));
    ASSERT_EQ(answer.status, 200) << answer.text;
    Json result = answer.json();
    ASSERT_EQ(result.at("filas").size(), 4u);
    for (const int i : {0, 1}) {
        EXPECT_EQ(result["filas"][i].at("resultado"), "nuevo") << i;
        const std::int64_t id = result["filas"][i].at("idAbonado").get<std::int64_t>();
        const Json stored = api->get("/api/abonados/" + std::to_string(id), manager.user).json();
        // An empty date in the row is stored as no date and reads back as null, not as an empty
        // string.
        EXPECT_EQ(stored.at("fechaNacimiento"), nullptr) << stored.dump();
    }
    EXPECT_EQ(result["filas"][2],
              (Json{{"fila", 3}, {"resultado", "existente"}, {"idAbonado", existingId}}));
    EXPECT_EQ(result["filas"][3], (Json{{"fila", 4},
                                        {"resultado", "error"},
                                        {"campo", "fechaNacimiento"},
                                        {"motivo", "es posterior a hoy"}}));
    // The client from SetUp and the two rows without a date; the recognised row and the refused
    // one add nothing.
    EXPECT_EQ(api->get("/api/abonados/centro/" + std::to_string(manager.centre), manager.user)
                  .json()
                  .size(),
              3u);
}

// A TEST_P suite runs nothing until it is instantiated with parameters; this supplies the engines
// that GetParam() returns.
CENTRO_ENGINE_TESTS(ClientImportRoutesTest);

}  // namespace
