// SPDX-License-Identifier: Apache-2.0
#include <gmock/gmock.h>

#include "services/ClientsService.h"
#include "tests/services/ServiceTestSupport.h"

#include <optional>

namespace {

using ::testing::ElementsAre;

using ClientsServiceTest = ServiceTest;

std::vector<std::string> surnames(const std::vector<ClientRef>& clients) {
    std::vector<std::string> names;
    for (const ClientRef& client : clients) names.push_back(client->apellidos);
    return names;
}

TEST_F(ClientsServiceTest, ListKeepsTheBackendsOrder) {
    // The order 2, 1, 3 is sorted neither by id nor by surname, so sorting by either would fail
    // the test.
    backend.on("GET", "/api/abonados/centro/3")
        .reply(200, Json::array(
                        {clientJson(2, "Bravo"), clientJson(1, "Alfa"), clientJson(3, "Charlie")})
                        .dump());
    const Loaded<std::vector<ClientRef>> loaded =
        ClientsService::getClientsCenter(CenterId(3), UserId(7));
    ASSERT_TRUE(loaded);
    const std::vector<ClientRef>& clients = *loaded;
    EXPECT_THAT(surnames(clients), ElementsAre("Bravo", "Alfa", "Charlie"));
    // Stops the test here if the size is wrong, because the lines below index the list.
    ASSERT_EQ(clients.size(), 3u);
    EXPECT_EQ(clients[0]->idAbonado, 2);
    EXPECT_EQ(clients[0]->idCentroDeportivo, 3);
    EXPECT_EQ(formatDate(clients[0]->fechaNacimiento.value(), DatePattern::day), "1990-05-12");
}

// A partly read list would look complete to the caller, so one unreadable client makes the whole
// load fail.
TEST_F(ClientsServiceTest, ListWithOneBadClientGivesNoClientAtAll) {
    Json postalCodeAsNumber = clientJson(2, "Bravo");
    postalCodeAsNumber["codigoPostal"] = 28801;
    Json withoutName = clientJson(2, "Bravo");
    withoutName.erase("nombre");
    Json badDate = clientJson(2, "Bravo");
    badDate["fechaNacimiento"] = "12/05/1990";
    // The bad entry stands between two good ones, so neither skipping it nor stopping at it would
    // pass. The cases cover a wrong type, a missing member, a date in another format, and entries
    // that are no objects at all.
    for (const Json& bad : {postalCodeAsNumber, withoutName, badDate, Json(nullptr), Json(5)}) {
        SCOPED_TRACE(bad.dump());
        backend.on("GET", "/api/abonados/centro/3")
            .reply(200, Json::array({clientJson(1, "Alfa"), bad, clientJson(3, "Charlie")}).dump());
        EXPECT_FALSE(ClientsService::getClientsCenter(CenterId(3), UserId(7)));
    }
}

TEST_F(ClientsServiceTest, AnEmptyListIsLoadedAndEmptyWhileAFailureIsNothing) {
    const struct {
        int status;
        const char* body;
        bool loaded;
    } cases[] = {{200, "[]", true}, {500, "[]", false}, {404, "", false}, {200, "{}", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        backend.on("GET", "/api/abonados/centro/3").reply(c.status, c.body);
        const auto clients = ClientsService::getClientsCenter(CenterId(3), UserId(7));
        // Has to be an ASSERT: a wrong result would otherwise lead to dereferencing a load that
        // holds nothing.
        ASSERT_EQ(bool(clients), c.loaded);
        if (clients) {
            EXPECT_TRUE(clients->empty());
        }
        EXPECT_EQ(clients.status(), c.status);
    }
}

TEST_F(ClientsServiceTest, OneClientIsReadWithEveryMember) {
    Json answer = clientJson(12, "García Pérez", "Ana");
    // The expected form below is built without this 30; only the centre, the names and the id are
    // passed to it.
    answer["cuota"] = 30;
    backend.on("GET", "/api/abonados/12").reply(200, answer.dump());
    const Loaded<ClientRef> loaded = ClientsService::getClientInformation(ClientId(12), UserId(7));
    ASSERT_TRUE(loaded);
    const ClientRef& client = *loaded;
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(nlohmann::json::parse(client->jsonRepresentation()),
              Forms::client(3, "Ana", "García Pérez", 12));
}

TEST_F(ClientsServiceTest, NoClientWhenNoneCouldBeRead) {
    Json withoutId = clientJson(12);
    withoutId.erase("idAbonado");
    // Only the body that is not JSON logs an error line. A client without its id, or one wrapped
    // in an array, parses well and is refused without a line.
    const FailingAnswer cases[] = {
        {404, "", 0},
        {200, "not JSON", 1},
        {200, withoutId.dump(), 0},
        {200, Json::array({clientJson(12)}).dump(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        backend.on("GET", "/api/abonados/12").reply(c.status, c.body);
        std::optional<Loaded<ClientRef>> client;
        EXPECT_EQ(jsonErrorLines([&] {
                      client = ClientsService::getClientInformation(ClientId(12), UserId(7));
                  }),
                  c.jsonErrors);
        // Tests the Loaded inside the optional, which the lambda has filled by now.
        EXPECT_FALSE(*client);
    }
}

TEST_F(ClientsServiceTest, CreationWritesTheNewIdIntoTheVeryClientGiven) {
    backend.on("POST", "/api/abonados/crear").reply(200, R"({"idAbonado": 57})");
    ClientRef client = sampleClient();
    // A copy of the pointer, not a reference to it: it still points where the call began.
    ClientRef sameInstance = client;  // NOLINT(performance-unnecessary-copy-initialization)
    EXPECT_TRUE(ClientsService::createClient(client, UserId(7)));
    EXPECT_EQ(sameInstance->idAbonado, 57);
    const Json sent = Json::parse(backend.requests().at(0).body);
    // The request was built before the answer arrived, so it carries the id 0 of a new client and
    // not the 57 written afterwards.
    EXPECT_EQ(sent["idAbonado"], 0);
}

// The status alone decides success here: a body that is not JSON costs one error line and the new
// id, but the client counts as created.
TEST_F(ClientsServiceTest, CreationAnsweredWithoutJsonIsStillSuccessAndKeepsTheId) {
    for (const char* body : {"", "creado"}) {
        SCOPED_TRACE(body);
        backend.on("POST", "/api/abonados/crear").reply(200, body);
        ClientRef client = sampleClient();
        client->idAbonado = 8;
        bool created = false;
        EXPECT_EQ(
            jsonErrorLines([&] { created = ClientsService::createClient(client, UserId(7)); }), 1);
        EXPECT_TRUE(created);
        EXPECT_EQ(client->idAbonado, 8);
    }
}

// Differs from the case above in that these bodies do parse. Without a numeric idAbonado in a
// top-level object the creation counts as failed: the id is a string, has another name, stands
// alone or sits inside an array.
TEST_F(ClientsServiceTest, CreationAnsweredWithJsonOfAnotherShapeFailsAndKeepsTheClient) {
    for (const char* body :
         {R"({"idAbonado": "57"})", R"({"id": 57})", "57", R"([{"idAbonado": 57}])"}) {
        SCOPED_TRACE(body);
        backend.on("POST", "/api/abonados/crear").reply(200, body);
        ClientRef client = sampleClient();
        // Starting from 8 shows both kinds of mistake, taking over 57 and resetting the id to 0.
        client->idAbonado = 8;
        EXPECT_FALSE(ClientsService::createClient(client, UserId(7)));
        EXPECT_EQ(client->idAbonado, 8);
    }
}

TEST_F(ClientsServiceTest, UpdateSendsTheClientsOwnIdAndLeavesTheClientAlone) {
    // The answer names 99 so that an update which copied the id back, as creation does, would be
    // noticed: the client must keep 12.
    backend.on("PUT", "/api/abonados/actualizar").reply(200, R"({"idAbonado": 99})");
    ClientRef client = sampleClient();
    client->idAbonado = 12;
    client->idCentroDeportivo = 3;
    EXPECT_TRUE(ClientsService::updateClient(client, UserId(7)));
    EXPECT_EQ(client->idAbonado, 12);
    const Json sent = Json::parse(backend.requests().at(0).body);
    EXPECT_EQ(sent["idAbonado"], 12);
    EXPECT_EQ(sent["idCentroDeportivo"], 3);
}

}  // namespace
