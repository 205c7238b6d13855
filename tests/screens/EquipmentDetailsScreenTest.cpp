// SPDX-License-Identifier: Apache-2.0
// The equipment details screen: the reservation rows of view mode with their client lookups,
// cancelling a reservation, editing and removing the item, and the creation form's checks and
// failures.

#include "screens/controllers/EquipmentDetailsViewController.h"
#include "tests/screens/ClientListsTestSupport.h"
#include "tests/screens/EquipmentScreensFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using client_lists_test::tableContents;
using client_lists_test::TableSection;
using ::testing::ElementsAre;

// Adds what these tests need beyond the equipment fixture: the reservations table read back as
// lines of text. The expected values for it come from upcomingThenEarlier, so the two must agree
// on headers, order and line format.
class EquipmentDetailsScreenTest : public EquipmentScreensFixture {
protected:
    // tableContents gives the headers and the text of the rows; here each row is replaced by
    // rowLine, which joins span and name, as in "lun 01/06 09:00 - 10:00: García López, Ana".
    // Comparing such lines checks both parts of a row at once.
    std::vector<TableSection> reservationRows() {
        auto& table = *driver().widget<TableView>("reservationsTable");
        std::vector<TableSection> sections = tableContents(table);
        // Sections and rows are counted with int because the table's index takes int, while the
        // vector wants size_t, hence the casts.
        for (int s = 0; s < static_cast<int>(sections.size()); ++s) {
            for (int r = 0; r < sections[static_cast<std::size_t>(s)].rows.size(); ++r)
                sections[static_cast<std::size_t>(s)].rows[r] =
                    rowLine(table.contentForRowAt({s, r}));
        }
        return sections;
    }
};

// The reservation rows as the details show them: the upcoming ones in a section without a
// header, then the earlier ones under "Anteriores"; a section without rows is not there.
std::vector<TableSection> upcomingThenEarlier(const QStringList& upcoming,
                                              const QStringList& earlier) {
    // The order matters: upcoming rows are section 0 when there are some, and the earlier ones
    // move up to section 0 when there are none. Tests that tap rows depend on these numbers.
    std::vector<TableSection> sections;
    if (!upcoming.isEmpty()) sections.push_back({"", upcoming});
    if (!earlier.isEmpty()) sections.push_back({"Anteriores", earlier});
    return sections;
}

// The item Remo (5) with an upcoming reservation (1) of Ana García López and a past one (2) of
// Luis Ruiz.
Json remo(Json reservas) {
    // Wraps the item in an array, as the backend answers with the whole list of a center.
    return Json::array({equipmentJson(5, std::move(reservas), "Remo", "Sala 1")});
}
// The years 2099 and 2019 keep the two on their side of now whenever the tests run.
const Json upcoming = reservationJson(1, "2099-06-01T09:00:00", "2099-06-01T10:00:00", 5, 21);
const Json past = reservationJson(2, "2019-05-04T17:30:00", "2019-05-04T18:00:00", 5, 22);

TEST_F(EquipmentDetailsScreenTest, ListsEveryReservationByDayUpcomingFirstWithOneClientLookupEach) {
    // The four come out of order on purpose. By start time the rows are 4 and 2, then 3 and 1, so
    // both sections run from the earliest to the latest. Reservation 2 ends after midnight, at
    // 01:00 on the 22nd, and so its line names both days.
    answerList(remo(
        Json::array({reservationJson(1, "2019-06-01T09:05:00", "2019-06-01T10:00:00", 5, 21),
                     reservationJson(2, "2099-12-21T22:00:00", "2099-12-22T01:00:00", 5, 22),
                     reservationJson(3, "2019-05-04T17:30:00", "2019-05-04T18:00:00", 5, 21),
                     reservationJson(4, "2099-12-21T09:00:00", "2099-12-21T10:00:00", 5, 23)})));
    answerClient(21, "García López", "Ana");
    answerClient(22, "Ruiz", "Luis");
    answerClient(23, "García López", "Lucía");

    ASSERT_TRUE(openDetailsOf(0));

    EXPECT_EQ(reservationRows(),
              upcomingThenEarlier({"lun 21/12 09:00 - 10:00: García López, Lucía",
                                   "lun 21/12 22:00 - mar 22/12 01:00: Ruiz, Luis"},
                                  {"sáb 04/05 17:30 - 18:00: García López, Ana",
                                   "sáb 01/06 09:05 - 10:00: García López, Ana"}));
    // The first two requests, made by opening the list, are skipped. The lookups follow the order
    // of the rows, 23, 22, 21, 21: client 21 has two reservations and is asked for twice, as
    // answers are not shared between rows.
    EXPECT_THAT(requestLines(2), ElementsAre("GET /api/abonados/23", "GET /api/abonados/22",
                                             "GET /api/abonados/21", "GET /api/abonados/21"));
    // The user's id goes with every request, the lookups included.
    for (const RecordedRequest& request : backend.requests())
        EXPECT_EQ(request.header("idUsuario"), "7");
}

// A long name is not cut after the span: each row holds the client's whole name as its text,
// the span under it.
TEST_F(EquipmentDetailsScreenTest, ARowHoldsTheWholeNameWithTheSpanUnderIt) {
    answerList(remo(Json::array({upcoming})));
    answerClient(21, "Zapata Fernández-Peñalver", "María de los Ángeles");
    ASSERT_TRUE(openDetailsOf(0));
    auto* table = driver().widget<TableView>("reservationsTable");
    ASSERT_TRUE(table);
    const TableViewCellContent row = table->contentForRowAt({0, 0});
    EXPECT_EQ(row.text, "Zapata Fernández-Peñalver, María de los Ángeles");
    EXPECT_EQ(row.detailText, "lun 01/06 09:00 - 10:00");
}

TEST_F(EquipmentDetailsScreenTest, UpcomingReservationsComeFirstThenThePastOnes) {
    // The backend's order is past, July, June; the screen has to sort by start.
    answerList(remo(
        Json::array({past, reservationJson(4, "2099-07-01T09:00:00", "2099-07-01T10:00:00", 5, 22),
                     upcoming})));
    answerClient(21, "García López", "Ana");
    answerClient(22, "Ruiz", "Luis");
    ASSERT_TRUE(openDetailsOf(0));
    EXPECT_EQ(reservationRows(), upcomingThenEarlier({"lun 01/06 09:00 - 10:00: García López, Ana",
                                                      "mié 01/07 09:00 - 10:00: Ruiz, Luis"},
                                                     {"sáb 04/05 17:30 - 18:00: Ruiz, Luis"}));
}

TEST_F(EquipmentDetailsScreenTest, AnItemWithoutReservationsShowsNoRows) {
    answerList(Json::array({equipmentJson(5, Json::array(), "Remo", "Sala 1")}));
    ASSERT_TRUE(openDetailsOf(0));
    EXPECT_TRUE(reservationRows().empty());
    // Just the two requests that open the list: with no reservations there is no client to look
    // up.
    EXPECT_EQ(requestLines().size(), 2u);
}

TEST_F(EquipmentDetailsScreenTest, AClientThatCannotBeReadKeepsItsLineWithAPlaceholderAndTheAlert) {
    answerList(remo(
        Json::array({reservationJson(1, "2019-05-04T17:30:00", "2019-05-04T18:00:00", 5, 40),
                     reservationJson(2, "2019-05-04T19:00:00", "2019-05-04T19:30:00", 5, 21)})));
    answerClient(21, "García López", "Ana");  // client 40 is answered 404

    ASSERT_TRUE(openList());
    driver().tapRow("tableView", {0, 0});
    // One failed lookup raises the general alert but does not stop the rest: both rows stay, and
    // the one whose client was read keeps its name.
    ASSERT_TRUE(driver().alert());
    EXPECT_EQ(driver().alert()->message,
              "No se han podido cargar los datos del servidor. Inténtelo de nuevo.");
    driver().closeAlert();

    EXPECT_EQ(reservationRows(),
              upcomingThenEarlier({}, {"sáb 04/05 17:30 - 18:00: abonado no disponible",
                                       "sáb 04/05 19:00 - 19:30: García López, Ana"}));
}

TEST_F(EquipmentDetailsScreenTest, AnUpcomingReservationIsCancelledOnceConfirmed) {
    // The past reservation stays through the test: it must offer no cancellation and remain after
    // the other is gone.
    answerList(remo(Json::array({upcoming, past})));
    answerClient(21, "García López", "Ana");
    answerClient(22, "Ruiz", "Luis");
    backend.on("DELETE", "/api/equipamiento/reservas/1").reply(200, "{}");
    ASSERT_TRUE(openDetailsOf(0));

    // "Volver" sends nothing.
    const std::size_t opened = backend.requests().size();
    driver().tapRow("reservationsTable", {0, 0});
    auto alert = driver().alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title,
              "¿Cancelar la reserva de García López, Ana del lun 01/06 09:00 - 10:00?");
    EXPECT_EQ(driver().alertButtons(), (QStringList{"Volver", "Cancelar reserva"}));
    driver().tapAlertButton("Volver");
    EXPECT_FALSE(driver().alert());
    EXPECT_EQ(backend.requests().size(), opened);

    // A past reservation offers nothing.
    driver().tapRow("reservationsTable", {1, 0});
    EXPECT_FALSE(driver().alert());

    // Changed before confirming, because the screen asks for the list again right after the DELETE
    // and should find the reservation gone.
    answerList(remo(Json::array({past})));
    driver().tapRow("reservationsTable", {0, 0});
    driver().tapAlertButton("Cancelar reserva");
    EXPECT_THAT(requestLines(opened),
                ElementsAre("DELETE /api/equipamiento/reservas/1", "GET /api/equipamiento/centro/3",
                            "GET /api/abonados/22"));
    EXPECT_FALSE(driver().alert());
    // With its last upcoming row gone the first section disappears, and "Anteriores" becomes
    // section 0.
    EXPECT_EQ(reservationRows(), upcomingThenEarlier({}, {"sáb 04/05 17:30 - 18:00: Ruiz, Luis"}));
    // The list's own item lost it too.
    EXPECT_EQ(list()->equipments.at(0)->reservas.size(), 1u);
}

TEST_F(EquipmentDetailsScreenTest, ARefusedCancellationShowsTheAlertAndTheItemAsTheBackendHasIt) {
    answerList(remo(Json::array({upcoming})));
    answerClient(21, "García López", "Ana");
    answerClient(22, "Ruiz", "Luis");
    backend.on("DELETE", "/api/equipamiento/reservas/1").reply(404);
    ASSERT_TRUE(openDetailsOf(0));

    // Meanwhile the backend has another reservation of the item.
    answerList(remo(Json::array({upcoming, past})));
    driver().tapRow("reservationsTable", {0, 0});
    driver().tapAlertButton("Cancelar reserva");

    ASSERT_TRUE(isErrorAlert(driver().alert(), "No se ha podido cancelar la reserva", "Cerrar"));
    driver().closeAlert();
    // The screen reloads after a refusal as well. The past reservation proves it: it was not in
    // the first answer, so it can only come from a new one.
    EXPECT_EQ(reservationRows(), upcomingThenEarlier({"lun 01/06 09:00 - 10:00: García López, Ana"},
                                                     {"sáb 04/05 17:30 - 18:00: Ruiz, Luis"}));
}

TEST_F(EquipmentDetailsScreenTest, EditMakesTheFieldsEditableAndSaveSendsThemAndReloads) {
    answerList(remo(Json::array()));
    backend.on("PUT", "/api/equipamiento/actualizar").reply(200);
    ASSERT_TRUE(openDetailsOf(0));
    // Read-only but enabled: in view mode the text cannot be changed, yet the field is not greyed
    // out.
    EXPECT_TRUE(driver().widget<QLineEdit>("equipmentNameField")->isReadOnly());
    EXPECT_TRUE(driver().widget<QLineEdit>("equipmentNameField")->isEnabled());

    driver().tap("editButton");
    // The same bar button changes its role with the mode: "Reservar" while viewing, "Guardar"
    // while editing.
    EXPECT_EQ(driver().rightBarButtonTitle(), "Guardar");
    driver().type("equipmentNameField", "Remo doble");
    driver().type("equipmentDescriptionField", "Sala 1, fila 2");
    // Set before saving, since the screen reloads after the PUT and shows what this answer holds.
    answerList(Json::array({equipmentJson(5, Json::array(), "Remo doble", "Sala 1, fila 2")}));
    const std::size_t before = backend.requests().size();
    driver().tapRightBarButton();

    // Asserted, not just expected: the next check reads the request at this position and takes it
    // for the PUT.
    ASSERT_THAT(requestLines(before),
                ElementsAre("PUT /api/equipamiento/actualizar", "GET /api/equipamiento/centro/3"));
    EXPECT_EQ(Json::parse(backend.requests().at(before).body),
              (Json{{"idEquipamiento", "5"},
                    {"idCentroDeportivo", "3"},
                    {"nombreEquipamiento", "Remo doble"},
                    {"descripcionEquipamiento", "Sala 1, fila 2"}}));
    EXPECT_FALSE(driver().alert());
    EXPECT_EQ(driver().rightBarButtonTitle(), "Reservar");
    EXPECT_TRUE(driver().widget<QLineEdit>("equipmentNameField")->isReadOnly());
    EXPECT_TRUE(driver().widget<QLineEdit>("equipmentNameField")->isEnabled());
    EXPECT_EQ(driver().text("equipmentNameField"), "Remo doble");
    // The list behind is brought up to date too, or going back would show the old name.
    EXPECT_EQ(list()->equipments.at(0)->nombreEquipamiento, "Remo doble");
}

TEST_F(EquipmentDetailsScreenTest, ARefusedEditShowsTheAlertAndTheItemAsTheBackendHasIt) {
    answerList(remo(Json::array()));
    backend.on("PUT", "/api/equipamiento/actualizar").reply(400);
    ASSERT_TRUE(openDetailsOf(0));
    driver().tap("editButton");
    driver().type("equipmentNameField", "Remo doble");
    // Meanwhile the backend's item got another description.
    answerList(Json::array({equipmentJson(5, Json::array(), "Remo", "Sala 2")}));
    driver().tapRightBarButton();

    ASSERT_TRUE(
        isErrorAlert(driver().alert(), "No se ha podido guardar el equipamiento", "Cerrar"));
    driver().closeAlert();
    EXPECT_EQ(driver().text("equipmentNameField"), "Remo");
    // "Sala 2" exists in the new answer alone, so the fields were filled from a reload and not
    // just set back to the values before the edit, "Sala 1".
    EXPECT_EQ(driver().text("equipmentDescriptionField"), "Sala 2");
    EXPECT_TRUE(driver().widget<QLineEdit>("equipmentNameField")->isReadOnly());
    EXPECT_TRUE(driver().widget<QLineEdit>("equipmentNameField")->isEnabled());
    EXPECT_EQ(driver().rightBarButtonTitle(), "Reservar");
}

// Differs from a refusal, where the backend's item replaces what was typed. Here the reload fails
// as well, so there is nothing to show instead; the form stays in edit mode with the typed text,
// ready to be sent again.
TEST_F(EquipmentDetailsScreenTest, WithoutABackendAnEditKeepsWhatWasTypedAndAChangeSaysWhatFailed) {
    answerList(remo(Json::array({upcoming})));
    answerClient(21, "García López", "Ana");
    ASSERT_TRUE(openDetailsOf(0));
    // From here on no answer comes.
    backend.on("PUT", "/api/equipamiento/actualizar").closeWithoutAnswer();
    backend.on("DELETE", "/api/equipamiento/5").closeWithoutAnswer();
    backend.on("DELETE", "/api/equipamiento/reservas/1").closeWithoutAnswer();
    // The reload that follows a failed save goes to this path; were it answered, its item would
    // replace the typed text.
    backend.on("GET", kListPath).closeWithoutAnswer();

    driver().tap("editButton");
    driver().type("equipmentNameField", "Remo doble");
    driver().type("equipmentDescriptionField", "Sala 3");
    driver().tapRightBarButton();
    ASSERT_TRUE(
        isErrorAlert(driver().alert(), "No se ha podido guardar el equipamiento", "Cerrar"));
    driver().closeAlert();
    EXPECT_EQ(driver().text("equipmentNameField"), "Remo doble");
    EXPECT_EQ(driver().text("equipmentDescriptionField"), "Sala 3");
    EXPECT_FALSE(driver().widget<QLineEdit>("equipmentNameField")->isReadOnly());
    EXPECT_EQ(driver().rightBarButtonTitle(), "Guardar");

    // Once the backend answers again, the next "Guardar" sends what was typed.
    backend.on("PUT", "/api/equipamiento/actualizar").reply(200, "{}");
    answerList(Json::array({equipmentJson(5, Json::array(), "Remo doble", "Sala 3")}));
    driver().tapRightBarButton();
    EXPECT_FALSE(driver().alert());
    expectSent("PUT", "/api/equipamiento/actualizar", kUser,
               Forms::itemUpdate(5, kCenter, "Remo doble", "Sala 3"));
    EXPECT_EQ(driver().rightBarButtonTitle(), "Reservar");
}

TEST_F(EquipmentDetailsScreenTest, WithoutABackendARemovalOrCancellationSaysWhatFailed) {
    answerList(remo(Json::array({upcoming})));
    answerClient(21, "García López", "Ana");
    ASSERT_TRUE(openDetailsOf(0));
    backend.on("DELETE", "/api/equipamiento/5").closeWithoutAnswer();
    backend.on("DELETE", "/api/equipamiento/reservas/1").closeWithoutAnswer();
    backend.on("GET", kListPath).closeWithoutAnswer();

    driver().tap("deleteButton");
    driver().tapAlertButton("Eliminar");
    ASSERT_TRUE(
        isErrorAlert(driver().alert(), "No se ha podido eliminar el equipamiento", "Cerrar"));
    driver().closeAlert();
    // The screen must still work after the first failure: the same item, still open, now takes a
    // cancellation.
    driver().tapRow("reservationsTable", {0, 0});
    driver().tapAlertButton("Cancelar reserva");
    ASSERT_TRUE(isErrorAlert(driver().alert(), "No se ha podido cancelar la reserva", "Cerrar"));
    driver().closeAlert();
    // The reservation is still listed, since no answer said that it was gone.
    EXPECT_EQ(reservationRows(),
              upcomingThenEarlier({"lun 01/06 09:00 - 10:00: García López, Ana"}, {}));
}

TEST_F(EquipmentDetailsScreenTest, AnEditWithoutANameIsNotSentAndStaysEditable) {
    answerList(remo(Json::array()));
    ASSERT_TRUE(openDetailsOf(0));
    driver().tap("editButton");
    // Spaces alone count as no name, so this is stopped before a request is made.
    driver().type("equipmentNameField", "   ");
    const std::size_t before = backend.requests().size();
    driver().tapRightBarButton();

    ASSERT_TRUE(
        isErrorAlert(driver().alert(), "El nombre del equipamiento es obligatorio", "Cerrar"));
    driver().closeAlert();
    EXPECT_EQ(backend.requests().size(), before);
    EXPECT_TRUE(driver().widget<QLineEdit>("equipmentNameField")->isEnabled());
    EXPECT_FALSE(driver().widget<QLineEdit>("equipmentNameField")->isReadOnly());
    EXPECT_EQ(driver().rightBarButtonTitle(), "Guardar");
}

TEST_F(EquipmentDetailsScreenTest, RemovalOnceConfirmedReturnsToTheReloadedList) {
    answerList(remo(Json::array()));
    backend.on("DELETE", "/api/equipamiento/5").reply(200, "{}");
    ASSERT_TRUE(openDetailsOf(0));

    driver().tap("deleteButton");
    const auto alert = driver().alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "¿Eliminar el equipamiento Remo?");
    EXPECT_EQ(driver().alertButtons(), (QStringList{"Cancelar", "Eliminar"}));
    // Backing out leaves the details open, so the second tap starts from the same screen.
    driver().tapAlertButton("Cancelar");
    ASSERT_TRUE(driver().topScreenAs<EquipmentDetailsViewController>());

    // Set after backing out and before the second try, so that the list finds nothing left when it
    // loads again.
    answerList(Json::array());
    const std::size_t before = backend.requests().size();
    driver().tap("deleteButton");
    driver().tapAlertButton("Eliminar");
    // The removal comes first, then the list loads itself again as it reappears, beginning with
    // the user's centers.
    EXPECT_THAT(requestLines(before),
                ElementsAre("DELETE /api/equipamiento/5", "GET /api/centros/usuario/7",
                            "GET /api/equipamiento/centro/3"));
    ASSERT_TRUE(driver().topScreenAs<EquipmentListViewController>());
    EXPECT_TRUE(list()->equipments.empty());
}

TEST_F(EquipmentDetailsScreenTest, ARefusedRemovalSaysWhyAndKeepsTheScreen) {
    // Just the 409 names a reason, the pending reservations; the other statuses share the general
    // message.
    const struct {
        int status;
        const char* message;
    } cases[] = {
        {409, "No se puede eliminar: tiene reservas pendientes"},
        {500, "No se ha podido eliminar el equipamiento"},
        {404, "No se ha podido eliminar el equipamiento"},
    };
    answerList(remo(Json::array({upcoming})));
    answerClient(21, "García López", "Ana");
    ASSERT_TRUE(openDetailsOf(0));
    // The refusals run on one open screen, so each also shows that the one before left it usable.
    for (const auto& refusal : cases) {
        SCOPED_TRACE(refusal.status);
        backend.on("DELETE", "/api/equipamiento/5").reply(refusal.status);
        driver().tap("deleteButton");
        driver().tapAlertButton("Eliminar");
        const auto alert = driver().alert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title, "Error");
        EXPECT_EQ(alert->message, refusal.message);
        driver().closeAlert();
        ASSERT_TRUE(driver().topScreenAs<EquipmentDetailsViewController>());
        // Counts sections, not rows: the one upcoming reservation fills a single section.
        EXPECT_EQ(reservationRows().size(), 1u);
    }
}

TEST_F(EquipmentDetailsScreenTest, ARefusedCreationShowsTheAlertAndKeepsTheForm) {
    answerList(Json::array());
    ASSERT_TRUE(openList());
    // Even 201 is taken as a failure: the creation that succeeds in these tests is answered with
    // 200.
    for (const int status : {201, 400, 500}) {
        SCOPED_TRACE(status);
        backend.on("POST", "/api/equipamiento/crear").reply(status);
        // On the list this button opens the creation form; on the form it sends it.
        driver().tapRightBarButton();
        ASSERT_TRUE(driver().topScreenAs<EquipmentDetailsViewController>());
        driver().type("equipmentNameField", "Remo");
        driver().type("equipmentDescriptionField", "Sala 1");
        driver().tapRightBarButton();

        ASSERT_TRUE(
            isErrorAlert(driver().alert(), "No se ha podido registrar el equipamiento", "Cerrar"));
        driver().closeAlert();
        ASSERT_TRUE(driver().topScreenAs<EquipmentDetailsViewController>());
        EXPECT_EQ(driver().text("equipmentNameField"), "Remo");
        EXPECT_EQ(driver().text("equipmentDescriptionField"), "Sala 1");
        // Looks at the last request made, so it also shows that nothing was sent after the refused
        // creation.
        EXPECT_EQ(Json::parse(backend.requests().back().body).at("nombreEquipamiento"), "Remo");
        driver().tapBackButton();  // "Atrás" on a form with changes asks first
        EXPECT_EQ(driver().alertButtons(), QStringList({"Descartar", "Seguir editando"}));
        // Back to the list, where the next status starts with a new form.
        driver().tapAlertButton("Descartar");
    }
}

TEST_F(EquipmentDetailsScreenTest, AnItemWithoutANameIsRefusedBeforeAnythingIsSent) {
    answerList(Json::array());
    ASSERT_TRUE(openList());
    driver().tapRightBarButton();
    driver().type("equipmentDescriptionField", "Sin nombre");
    const std::size_t before = backend.requests().size();
    for (const char* name : {"", " \t"}) {  // blanks only are no name, as the backend sees it
        SCOPED_TRACE(name);
        driver().type("equipmentNameField", name);
        driver().tapRightBarButton();
        ASSERT_TRUE(driver().alert());
        EXPECT_EQ(driver().alert()->title, "Error");
        EXPECT_EQ(driver().alert()->message, "El nombre del equipamiento es obligatorio");
        EXPECT_EQ(driver().alert()->button, "Cerrar");
        EXPECT_EQ(backend.requests().size(), before);
        driver().closeAlert();
    }

    backend.on("POST", "/api/equipamiento/crear").reply(200);
    driver().type("equipmentNameField", " Remo ");  // sent as typed
    driver().tapRightBarButton();
    // The spaces count for nothing when checking for a name but are kept in what is sent, so "
    // Remo " arrives with both.
    expectSent("POST", "/api/equipamiento/crear", kUser,
               Forms::equipment(3, " Remo ", "Sin nombre"));
    EXPECT_TRUE(driver().topScreenAs<EquipmentListViewController>());
}

}  // namespace
