// SPDX-License-Identifier: Apache-2.0
// The clients list: what it fetches on every appearance, its sections and rows, and the two
// ways to the client details screen.

#include "screens/controllers/ClientDetailsController.h"
#include "screens/controllers/ClientsListControllers.h"
#include "screens/controllers/MainMenuViewController.h"
#include "tests/screens/ClientListsTestSupport.h"
#include "tests/screens/ScreenTestFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace client_lists_test;
using ::testing::ElementsAre;

// Opens the clients list against the loopback backend and checks the requests, the sections and
// the screens it leads to. A test stores a session if it needs one, registers the clients with
// serveClients and only then opens the list, because the list fetches as it appears. The screen
// asks for the user's center first and uses its id to ask for the clients. Rows are read back
// through tableContents, while tests of taps compare the list's own client objects with the one
// the details screen got.
class ClientsListControllersTest : public ScreenTestFixture {
protected:
    // Only the center is common to the tests. The session is left to each of them, since one
    // checks what happens without it.
    ClientsListControllersTest() {
        backend.on("GET", "/api/centros/usuario/7").reply(200, centerJson(3).dump());
    }

    // Can be called again in the middle of a test: the new answer replaces the old one and is seen
    // at the next fetch.
    void serveClients(const json& clients) {
        backend.on("GET", "/api/abonados/centro/3").reply(200, clients.dump());
    }

    // Gives null when another screen opened. The check is an EXPECT because a function that
    // returns a value cannot use ASSERT, so a caller that uses the pointer asserts it itself.
    ClientsListControllers* openList() {
        auto* list = qobject_cast<ClientsListControllers*>(
            openScene(QStringLiteral("ClientsListControllers")));
        EXPECT_TRUE(list);
        return list;
    }

    std::vector<TableSection> shown() {
        return tableContents(*driver().widget<TableView>("tableView"));
    }
};

TEST_F(ClientsListControllersTest, TheMainMenuOpensTheListWhichAsksForTheCenterThenItsClients) {
    storeSession(7, "ana@centro.es", "secreto");
    // Served out of order, with a lower-case and an accented surname, to fix how sections are made
    // and sorted.
    serveClients(json::array({clientJson(1, "Zapata", "Eva"), clientJson(2, "alonso", "Luis"),
                              clientJson(3, "Ávila", "Sara"), clientJson(4, "Pérez García", "Ana"),
                              clientJson(5, "Prieto", "Juan")}));
    openScene(QStringLiteral("MainMenuViewController"));
    driver().tapRow("menuTableView", {0, 0});

    ASSERT_TRUE(driver().topScreenAs<ClientsListControllers>());
    EXPECT_EQ(driver().navigationTitle(), "Abonados");
    EXPECT_EQ(driver().rightBarButtonTitle(), "Crear");
    EXPECT_THAT(requestLines(),
                ElementsAre("GET /api/centros/usuario/7", "GET /api/abonados/centro/3"));
    expectSent("GET", "/api/centros/usuario/7", 7);
    expectSent("GET", "/api/abonados/centro/3", 7);
    // Headers follow their character codes, not the alphabet: P is 0x50, Z 0x5A, a 0x61 and Á
    // 0xC1. So "alonso" has its own section after Z, and Á comes last.
    EXPECT_THAT(shown(),
                ElementsAre(TableSection{"P", {"Pérez García, Ana", "Prieto, Juan"}},
                            TableSection{"Z", {"Zapata, Eva"}}, TableSection{"a", {"alonso, Luis"}},
                            TableSection{"Á", {"Ávila, Sara"}}));
}

TEST_F(ClientsListControllersTest, ComposedAndDecomposedAccentsShowInOneSectionInTheBackendsOrder) {
    storeSession(7, "ana@centro.es", "secreto");
    // The first surname writes its accent as a separate character, A followed by U+0301; the
    // others use the single Á. They look alike, so they must share a section. Eva comes before Ana
    // because rows keep the backend's order.
    serveClients(json::array({clientJson(1, "A\u0301lvarez", "Luis"), clientJson(2, "Ávila", "Eva"),
                              clientJson(3, "Ávila", "Ana")}));
    openList();
    EXPECT_THAT(shown(), ElementsAre(TableSection{
                             "Á", {"A\u0301lvarez, Luis", "Ávila, Eva", "Ávila, Ana"}}));
}

TEST_F(ClientsListControllersTest, AClientWithoutSurnamesHasTheLastSectionAndCanBeOpened) {
    storeSession(7, "ana@centro.es", "secreto");
    serveClients(json::array({clientJson(1, "", "Eva"), clientJson(2, "Abad", "Luis")}));
    ClientsListControllers* list = openList();
    ASSERT_TRUE(list);
    // No surname means no first letter to group by, so a named section takes the client and is
    // placed after the lettered ones. The row keeps its comma: an empty surname and "Eva" give ",
    // Eva".
    EXPECT_THAT(shown(), ElementsAre(TableSection{"A", {"Abad, Luis"}},
                                     TableSection{"Sin apellidos", {", Eva"}}));
    driver().tapRow("tableView", {1, 0});
    auto* details = driver().topScreenAs<ClientDetailsController>();
    ASSERT_TRUE(details);
    // Eva was served first but is shown in section 1, so this fails if the row's position is used
    // as an index into the clients.
    EXPECT_EQ(details->client, list->clients[0]);
}

TEST_F(ClientsListControllersTest, ATapOpensTheDetailsWithTheVeryClientOfTheList) {
    storeSession(7, "ana@centro.es", "secreto");
    serveClients(json::array({clientJson(1, "Zapata", "Eva"), clientJson(12, "Pérez", "Ana")}));
    ClientsListControllers* list = openList();
    ASSERT_TRUE(list);
    // Section 0 is P, so this taps Pérez, the second client served, at index 1.
    driver().tapRow("tableView", {0, 0});

    auto* details = driver().topScreenAs<ClientDetailsController>();
    ASSERT_TRUE(details);
    ASSERT_EQ(list->clients.size(), 2u);
    // Compares addresses, not values: the details screen has to work on the list's own object and
    // not on an equal copy.
    EXPECT_EQ(details->client.get(), list->clients[1].get());
    EXPECT_EQ(details->client.get(), list->sections.clientAt(0, 0).get());
    EXPECT_EQ(driver().text("apellidos"), "Pérez");
}

TEST_F(ClientsListControllersTest, CrearOpensTheDetailsInCreateMode) {
    storeSession(7, "ana@centro.es", "secreto");
    serveClients(json::array({clientJson(1, "Zapata", "Eva")}));
    openList();
    driver().tapRightBarButton();
    auto* details = driver().topScreenAs<ClientDetailsController>();
    ASSERT_TRUE(details);
    // A null client is what puts the details screen in create mode, and its fields then start
    // empty.
    EXPECT_EQ(details->client, nullptr);
    EXPECT_EQ(driver().text("nombre"), "");
    EXPECT_EQ(driver().text("importeCuota"), "");
}

TEST_F(ClientsListControllersTest, EveryAppearanceShowsTheBackendsNewState) {
    storeSession(7, "ana@centro.es", "secreto");
    serveClients(json::array({clientJson(1, "Zapata", "Eva")}));
    openList();
    driver().tapRightBarButton();
    ASSERT_TRUE(driver().topScreenAs<ClientDetailsController>());
    // The backend changes while the details screen covers the list. Going back, even by
    // cancelling, has to fetch both the center and the clients again, not just show the old rows.
    serveClients(json::array({clientJson(1, "Zapata", "Eva"), clientJson(2, "Bravo", "Luis")}));
    const std::size_t before = backend.requests().size();
    driver().tapLeftBarButton();  // Cancelar

    ASSERT_TRUE(driver().topScreenAs<ClientsListControllers>());
    EXPECT_THAT(requestLines(before),
                ElementsAre("GET /api/centros/usuario/7", "GET /api/abonados/centro/3"));
    EXPECT_THAT(shown(), ElementsAre(TableSection{"B", {"Bravo, Luis"}},
                                     TableSection{"Z", {"Zapata, Eva"}}));
    EXPECT_EQ(driver().rightBarButtonTitle(), "Crear");
}

TEST_F(ClientsListControllersTest, WithoutAStoredSessionNothingIsSentAndTheListIsEmpty) {
    // The clients are there to be served, so an empty table can only mean that the list did not
    // ask for them.
    serveClients(json::array({clientJson(1, "Zapata", "Eva")}));
    openList();
    EXPECT_TRUE(backend.requests().empty());
    EXPECT_TRUE(shown().empty());
    EXPECT_FALSE(driver().alert());
    // The text for an empty table belongs to a search without matches, so it must not appear when
    // there is simply no session.
    EXPECT_FALSE(driver().widget<TableView>("tableView")->emptyTextLabel()->isVisible());
    EXPECT_EQ(driver().rightBarButtonTitle(), "Crear");
}

}  // namespace
