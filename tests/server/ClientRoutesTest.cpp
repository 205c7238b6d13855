// SPDX-License-Identifier: Apache-2.0
// Clients and their fees, against the real server on both engines.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "model/sepa/CollectionDays.h"
#include "tests/server/support/ServerFixture.h"

namespace {

// Runs each test as the manager of a fresh centre without clients, so the lists and counts hold
// just what the test itself creates. Changes are checked by reading back through the API, and
// after a refusal the earlier data is read again to show that it stayed.
class ClientRoutesTest : public ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        // Without this check a skipped or failed base SetUp would go on to create a manager on a
        // server that may not be there.
        if (!IsSkipped() && !HasFatalFailure()) {
            manager = createManager("clientes@correo.example");
        }
    }

    std::string listPath() const {
        return "/api/abonados/centro/" + std::to_string(manager.centre);
    }

    // Filled in SetUp; its centre and user go into the requests of the tests.
    Manager manager;
};

TEST_P(ClientRoutesTest, ListHoldsTheCentersClientsWholeInTheirFormAndEmptyAtFirst) {
    // A centre without clients answers an empty array, not null or an error.
    EXPECT_EQ(api->get(listPath(), manager.user).json(), nlohmann::json::array());

    // Created in the reverse of the expected order, so a list in order of creation would fail.
    // Álvarez also has to come before Zapata although its first letter has an accent.
    const std::int64_t zapata = createClient(manager, "Bea", "Zapata Ruiz");
    const std::int64_t alvarez = createClient(manager, "Íñigo", "Álvarez Sanz");

    const ApiAnswer list = api->get(listPath(), manager.user);
    ASSERT_EQ(list.status, 200) << list.text;
    ASSERT_EQ(list.json().size(), 2u);
    // Compares the whole object, so a member missing from the list or added to it fails as well.
    EXPECT_EQ(list.json()[0], Forms::client(manager.centre, "Íñigo", "Álvarez Sanz", alvarez));
    EXPECT_EQ(list.json()[1], Forms::client(manager.centre, "Bea", "Zapata Ruiz", zapata));
}

// Spanish alphabetical order by surnames, then name: case and accents decide only between
// otherwise equal texts, ñ comes after n, and namesakes stay in the order they were created.
TEST_P(ClientRoutesTest, ListIsInSpanishAlphabeticalOrderBySurnamesThenName) {
    // The order of creation is far from alphabetical, and the two clients named Bea Zapata stand
    // at indexes 8 and 10 with another Zapata between them.
    const std::vector<std::pair<const char*, const char*>> created = {
        {"Luis", "Zapata"}, {"Ana", "Ñúñez"},          {"Ana", "Nuñez"}, {"Ana", "Núñez"},
        {"Ana", "Nunez"},   {"Marta", "de la Fuente"}, {"Ana", "Ávila"}, {"Ana", "avila"},
        {"Bea", "Zapata"},  {"Ana", "Zapata"},         {"Bea", "Zapata"}};
    // Runs parallel to created: ids[8] belongs to created[8].
    std::vector<std::int64_t> ids;
    for (const auto& [nombre, apellidos] : created)
        ids.push_back(createClient(manager, nombre, apellidos));

    const ApiAnswer list = api->get(listPath(), manager.user);
    ASSERT_EQ(list.status, 200) << list.text;
    std::vector<std::string> shown;
    for (const nlohmann::json& client : list.json())
        shown.push_back(client.at("apellidos").get<std::string>() + ", " +
                        client.at("nombre").get<std::string>());
    // Nunez precedes Nuñez because n comes before ñ at the third letter, and Nuñez precedes Núñez
    // by the accent alone. Ñúñez follows each surname in N. The small d of de la Fuente does not
    // send it to the end.
    EXPECT_EQ(shown, (std::vector<std::string>{"avila, Ana", "Ávila, Ana", "de la Fuente, Marta",
                                               "Nunez, Ana", "Nuñez, Ana", "Núñez, Ana",
                                               "Ñúñez, Ana", "Zapata, Ana", "Zapata, Bea",
                                               "Zapata, Bea", "Zapata, Luis"}));
    // The lines below index into the list, so its length has to be right first.
    ASSERT_EQ(list.json().size(), created.size());
    // The texts of the two namesakes are equal, so only their ids can show which comes first.
    EXPECT_EQ(list.json()[8].at("idAbonado"), ids[8]);  // the first Bea Zapata created
    EXPECT_EQ(list.json()[9].at("idAbonado"), ids[10]);
}

TEST_P(ClientRoutesTest, ReadAnswersTheClientObjectWithIdsAsNumbers) {
    const std::int64_t id = createClient(manager, "Lucía", "Ñúñez");
    const ApiAnswer answer = api->get("/api/abonados/" + std::to_string(id), manager.user);
    ASSERT_EQ(answer.status, 200) << answer.text;
    EXPECT_EQ(answer.json(), Forms::client(manager.centre, "Lucía", "Ñúñez", id));
    // JSON comparison treats 5 and 5.0 as equal, so the check above would not notice an id sent as
    // a decimal number.
    EXPECT_TRUE(answer.json().at("idAbonado").is_number_integer());
    EXPECT_TRUE(answer.json().at("idCentroDeportivo").is_number_integer());

    // An id well past the one just created stands for a client that does not exist.
    EXPECT_EQ(api->get("/api/abonados/" + std::to_string(id + 1000), manager.user).status, 404);
}

TEST_P(ClientRoutesTest, UpdateReplacesTheFieldsAndKeepsTheCenter) {
    const std::int64_t id = createClient(manager, "Pablo", "Gil");
    // An update sends the client whole, with its id, and the read that follows must return exactly
    // this object.
    nlohmann::json changed = Forms::client(manager.centre, "Pablo José", "Gil Mora", id);
    changed["email"] = "pj@correo.example";
    // A leap day, which exists in 1988 and has to be accepted as a date.
    changed["fechaNacimiento"] = "1988-02-29";
    const ApiAnswer answer = api->put("/api/abonados/actualizar", changed, manager.user);
    ASSERT_EQ(answer.status, 200) << answer.text;
    EXPECT_EQ(api->get("/api/abonados/" + std::to_string(id), manager.user).json(), changed);

    // A client that does not exist, and a move to a centre that is not the client's.
    nlohmann::json missing = changed;
    missing["idAbonado"] = id + 1000;
    EXPECT_EQ(api->put("/api/abonados/actualizar", missing, manager.user).status, 404);
    nlohmann::json moved = changed;
    moved["idCentroDeportivo"] = manager.centre + 1000;
    // A new name goes along with the move, so a partly applied update would show when the client
    // is read again.
    moved["nombre"] = "Movido";
    // Moving a client to a centre the manager does not have answers 403, whereas creating one in
    // such a centre answers 404.
    EXPECT_EQ(api->put("/api/abonados/actualizar", moved, manager.user).status, 403);
    EXPECT_EQ(api->get("/api/abonados/" + std::to_string(id), manager.user).json(), changed);
    EXPECT_EQ(api->get(listPath(), manager.user).json().size(), 1u);
}

// A date of birth may be unknown (null), and reads back so; today is taken, a day still to come
// is refused naming the member, on creation and on update alike.
TEST_P(ClientRoutesTest, ABirthDateMayBeUnknownButNotStillToCome) {
    nlohmann::json unknown = Forms::client(manager.centre, "Sin", "Fecha");
    unknown["fechaNacimiento"] = nullptr;
    const ApiAnswer made = api->post("/api/abonados/crear", unknown, manager.user);
    ASSERT_EQ(made.status, 200) << made.text;
    const std::int64_t id = made.json().at("idAbonado").get<std::int64_t>();
    // Built from the form with the new id, so the null date is the one difference from an ordinary
    // client.
    nlohmann::json expected = Forms::client(manager.centre, "Sin", "Fecha", id);
    expected["fechaNacimiento"] = nullptr;
    EXPECT_EQ(api->get("/api/abonados/" + std::to_string(id), manager.user).json(), expected);

    // As a count of days, tomorrow is today plus one, also at the end of a month or year.
    const std::chrono::sys_days today(sepa::localToday());
    nlohmann::json born = expected;
    born["fechaNacimiento"] = sepa::dayText(today);
    // Today is the last day accepted. From here on born is what the server holds, and the refusals
    // below must leave it so.
    ASSERT_EQ(api->put("/api/abonados/actualizar", born, manager.user).status, 200);
    // Tomorrow is the nearest refused day, the other date a distant one; together they test the
    // edge and the range beyond it.
    for (const std::string& later :
         {sepa::dayText(today + std::chrono::days(1)), std::string("2999-01-01")}) {
        nlohmann::json ahead = born;
        ahead["fechaNacimiento"] = later;
        const ApiAnswer updated = api->put("/api/abonados/actualizar", ahead, manager.user);
        EXPECT_EQ(updated.status, 400) << later;
        // The text has to name the member at fault, not merely refuse.
        EXPECT_NE(updated.text.find("fechaNacimiento"), std::string::npos) << updated.text;
        const ApiAnswer created = api->post("/api/abonados/crear", ahead, manager.user);
        EXPECT_EQ(created.status, 400) << later;
        EXPECT_NE(created.text.find("fechaNacimiento"), std::string::npos) << created.text;
    }
    // Neither refused update changed the date, and the count after it shows that neither refused
    // creation added a client.
    EXPECT_EQ(api->get("/api/abonados/" + std::to_string(id), manager.user).json(), born);
    EXPECT_EQ(api->get(listPath(), manager.user).json().size(), 1u);
}

TEST_P(ClientRoutesTest, CreationInACenterThatDoesNotExistIsRefused) {
    const ApiAnswer answer = api->post(
        "/api/abonados/crear", Forms::client(manager.centre + 1000, "Nadie", "Nada"), manager.user);
    EXPECT_EQ(answer.status, 404) << answer.text;
    // The client was not put in the manager's own centre instead.
    EXPECT_EQ(api->get(listPath(), manager.user).json(), nlohmann::json::array());
}

TEST_P(ClientRoutesTest, FeeIsCreatedReplacedAndReadBackWithANumericAmount) {
    const std::int64_t id = createClient(manager, "Eva", "Sol");
    const std::string path = "/api/cuotas/" + std::to_string(id);
    EXPECT_EQ(api->get(path, manager.user).status, 404);  // no fee yet

    // The amount is handed over as text, so the test decides how the number is written.
    ASSERT_EQ(api->post("/api/cuotas/crear", Forms::receipt(id, "30.0"), manager.user).status, 200);
    const ApiAnswer first = api->get(path, manager.user);
    ASSERT_EQ(first.status, 200) << first.text;
    // The amount is compared as a number, so 30 would pass here too; how it is written is the
    // subject of the next test.
    EXPECT_EQ(first.json(),
              nlohmann::json({{"idAbonado", id}, {"importe", 30.0}, {"periodicidad", "Mensual"}}));
    EXPECT_TRUE(first.json().at("importe").is_number());

    // One fee per client: a second creation replaces the first. Amounts keep every digit.
    ASSERT_EQ(
        api->post("/api/cuotas/crear", Forms::receipt(id, "45.55", "Trimestral"), manager.user)
            .status,
        200);
    const ApiAnswer second = api->get(path, manager.user);
    // Exact comparison of doubles works because 45.55 is read to the same nearest value on both
    // sides.
    EXPECT_EQ(second.json().at("importe").get<double>(), 45.55);
    EXPECT_EQ(second.json().at("periodicidad"), "Trimestral");

    // A fee needs its client: with an unknown id the creation is refused, and the read after it
    // finds nothing.
    EXPECT_EQ(
        api->post("/api/cuotas/crear", Forms::receipt(id + 1000, "10.0"), manager.user).status,
        404);
    EXPECT_EQ(api->get("/api/cuotas/" + std::to_string(id + 1000), manager.user).status, 404);
}

TEST_P(ClientRoutesTest, AFeesAmountComesBackAsTheNumberItWasSentAs) {
    const std::int64_t id = createClient(manager, "Eva", "Sol");
    // Pairs the amount as written in the request with its text in the answer. Two differ: 7 comes
    // back as 7.0, and 1000000000.00 as 1e+09.
    const struct {
        const char* sent;
        const char* answered;
    } amounts[] = {
        {"0.1", "0.1"}, {"19.99", "19.99"}, {"1045.5", "1045.5"}, {"30.0", "30.0"},
        {"7", "7.0"},   {"0.0", "0.0"},     {"0.05", "0.05"},     {"1000000000.00", "1e+09"}};
    for (const auto& amount : amounts) {
        // The expected answer is text, member order included, because parsed JSON would treat 7
        // and 7.0 as equal and hide a change in the writing.
        const std::string expected = R"({"idAbonado":)" + std::to_string(id) + R"(,"importe":)" +
                                     amount.answered + R"(,"periodicidad":"Mensual"})";
        const ApiAnswer saved =
            api->post("/api/cuotas/crear", Forms::receipt(id, amount.sent), manager.user);
        EXPECT_EQ(saved.status, 200) << amount.sent;
        // Saving answers with the fee itself, in the same text that a later read gives.
        EXPECT_EQ(saved.text, expected);
        const ApiAnswer read = api->get("/api/cuotas/" + std::to_string(id), manager.user);
        EXPECT_EQ(read.text, expected);
    }
    // Money has no part smaller than a cent: such an amount is refused and the fee stays.
    for (const char* finer : {"30.555", "0.001", "1.0e-07"}) {
        const ApiAnswer refused =
            api->post("/api/cuotas/crear", Forms::receipt(id, finer), manager.user);
        EXPECT_EQ(refused.status, 400) << finer;
        EXPECT_NE(refused.text.find("importe"), std::string::npos) << refused.text;
    }
    // The last amount accepted was 1000000000.00, and the three refused ones did not replace it.
    EXPECT_EQ(api->get("/api/cuotas/" + std::to_string(id), manager.user).json().at("importe"),
              1e9);
}

// Supplies the engines the TEST_P tests above run with; without it none of them would run.
CENTRO_ENGINE_TESTS(ClientRoutesTest);

}  // namespace
