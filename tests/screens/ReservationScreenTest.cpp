// SPDX-License-Identifier: Apache-2.0
// The reservation screen: heading and picker from the backend, the span it starts with, the
// reservation sent and kept in the shared item once taken, refusals, cancelling, and saving
// without a client to pick.

#include "screens/controllers/EquipmentDetailsViewController.h"
#include "screens/controllers/ReservationViewController.h"
#include "tests/screens/EquipmentScreensFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>

#include <chrono>
#include <functional>

namespace {

using ::testing::ElementsAre;

// Exercises the reservation screen through the user interface against a scripted backend, and
// checks both what the user sees and which requests were sent. A typical test scripts the answers,
// goes from the item list through the details to the reservation screen, picks a client and a
// span, taps "Guardar", then looks at the alert, the details rows and the request log. GoogleTest
// builds a new fixture for each test, so the answers set in the constructor are a starting point
// that a test may replace before it opens the screen. The details screen is remembered because it
// shares the item with the reservation screen and is where a save or a cancel must end.
class ReservationScreenTest : public EquipmentScreensFixture {
protected:
    static constexpr const char* kReservePath = "/api/equipamiento/reservar";

    // Item 5 starts with one reservation, for client 21, dated in 2019 so that it is listed under
    // "Anteriores". Tests that expect one reservation left, or two after a save, count from this
    // one.
    ReservationScreenTest() {
        answerList(Json::array({equipmentJson(
            5,
            Json::array({reservationJson(1, "2019-05-04T17:30:00", "2019-05-04T18:00:00", 5, 21)}),
            "Bicicleta estática", "Sala 2")}));
        answerClient(21, "García López", "Ana");
        answerClient(22, "Ruiz", "Luis");
        // The order is neither by id (22, 21, 23) nor by surname, so a picker that sorted its rows
        // would fail the order test. Unfiltered, row 0 is client 22, row 1 is 21 and row 2 is 23;
        // the tests pick by these positions.
        answerClients(
            Json::array({clientJson(22, "Ruiz", "Luis"), clientJson(21, "García López", "Ana"),
                         clientJson(23, "Alonso", "Marta")}));
    }

    void answerClients(const Json& clients) {
        backend.on("GET", "/api/abonados/centro/3").reply(200, clients.dump());
    }

    // From the list through the item's details to the reservation screen.
    ReservationViewController* openReservation() {
        details = openDetailsOf(0);
        if (!details) return nullptr;
        driver().tapRightBarButton();
        return driver().topScreenAs<ReservationViewController>();
    }

    // Reads the rows from the picker's model, so rows scrolled out of view are included. A missing
    // picker also gives an empty list, but the driver has then already recorded a failure.
    std::vector<std::string> pickerRows() {
        std::vector<std::string> rows;
        auto* picker = driver().widget<PickerView>("abonadoPickerLabel");
        if (!picker) return rows;
        for (int row = 0; row < picker->model()->rowCount(); ++row) {
            rows.push_back(picker->model()->index(row, 0).data().toString().toStdString());
        }
        return rows;
    }

    // The start must be set before the end, because moving the start drags the end along. From a
    // one-hour span, choosing 20:00 to 21:15 first moves the end to 21:00 and then sets it to
    // 21:15; in the opposite order the end just set would be shifted again.
    void chooseSpan(const char* from, const char* to) {
        driver().setDate("fromDatePicker", localTime(from));
        driver().setDate("toDatePicker", localTime(to));
    }

    // Null until a test opens the details. Tests compare it with the top screen to prove that they
    // came back to the same details screen and not to a new one.
    EquipmentDetailsViewController* details = nullptr;
};

TEST_F(ReservationScreenTest, NamesTheItemAndListsTheCentersClientsInTheBackendsOrder) {
    ReservationViewController* screen = openReservation();
    ASSERT_TRUE(screen);

    EXPECT_EQ(driver().text("titleLabel"), "Reservar Bicicleta estática");
    EXPECT_THAT(pickerRows(), ElementsAre("Ruiz, Luis", "García López, Ana", "Alonso, Marta"));
    EXPECT_EQ(driver().rightBarButtonTitle(), "Guardar");
    EXPECT_EQ(driver().leftBarButtonTitle(), "Cancelar");
    // Both screens must hold the same item, not equal copies: a reservation added on one is then
    // seen by the other without fetching the list again.
    EXPECT_EQ(screen->receivedEquipment, details->receivedEquipment);
    // The first three requests are skipped, so a change in how many requests the earlier screens
    // make shifts this check.
    EXPECT_THAT(requestLines(3),
                ElementsAre("GET /api/centros/usuario/7", "GET /api/abonados/centro/3"));
    expectSent("GET", "/api/abonados/centro/3", kUser);
}

TEST_F(ReservationScreenTest, TheHeadingShowsTheItemsNameAsWrittenEvenWhenItLooksLikeMarkup) {
    answerList(Json::array({equipmentJson(5, Json::array(), "<h1>Remo</h1>", "Sala 2")}));
    ASSERT_TRUE(openReservation());
    auto* heading = driver().widget<QLabel>("titleLabel");
    ASSERT_TRUE(heading);
    // The label's text() returns the source string whether or not it is drawn as markup, so it
    // cannot tell the two apart. Selecting everything and reading the selection gives the text as
    // displayed, where interpreted tags would be gone. QLabel needs this flag before it accepts a
    // selection.
    heading->setTextInteractionFlags(Qt::TextSelectableByMouse);
    heading->setSelection(0, static_cast<int>(heading->text().size()));
    EXPECT_EQ(heading->selectedText(), "Reservar <h1>Remo</h1>");
}

TEST_F(ReservationScreenTest, ASavedReservationIsSentUnchangedAndEndsTheDetailsText) {
    backend.on("POST", kReservePath).reply(200);
    ASSERT_TRUE(openReservation());
    driver().selectPickerRow("abonadoPickerLabel", 1);
    chooseSpan("2019-05-04T20:00:00", "2019-05-04T21:15:00");
    // Counted after the screen has loaded, so that the index points at the first request caused by
    // the save.
    const std::size_t before = backend.requests().size();

    driver().tapRightBarButton();

    EXPECT_EQ(requestLines(before).front(), "POST /api/equipamiento/reservar");
    expectSent("POST", kReservePath, kUser,
               Forms::reservation(5, 21, "2019-05-04T20:00:00", "2019-05-04T21:15:00"));
    ASSERT_EQ(driver().topScreen(), details);
    EXPECT_EQ(reservationLines(),
              (QStringList{"Anteriores", "sáb 04/05 17:30 - 18:00: García López, Ana",
                           "sáb 04/05 20:00 - 21:15: García López, Ana"}));
    // Skips the POST itself. The two identical requests are one per reservation row, as both
    // reservations belong to client 21.
    EXPECT_THAT(requestLines(before + 1),
                ElementsAre("GET /api/abonados/21", "GET /api/abonados/21"));
    ASSERT_EQ(details->receivedEquipment->reservas.size(), 2u);
    // The backend's 200 had no body and so gave no id; the reservation kept locally has id 0.
    EXPECT_EQ(details->receivedEquipment->reservas.back()->idReserva, 0);
    EXPECT_EQ(details->receivedEquipment, list()->equipments.at(0));
}

// The backend held its answer past the timeout, to the first send and to the frame's resend, and
// then woke having made the reservation: "Guardar" again sends the same key, gets the first
// answer (200), and the reservation is on the item's screen at once.
TEST_F(ReservationScreenTest, ASaveRetriedAfterAHeldAnswerIsOneReservationAndSaysSaved) {
    const ShortRequestTimeout timeout;
    // Held; the next answer held too (its 200 replaced by neverAnswer); then the first's answer.
    backend.on("POST", kReservePath).neverAnswer().thenReply(200).neverAnswer().thenReply(200);
    ASSERT_TRUE(openReservation());
    driver().selectPickerRow("abonadoPickerLabel", 1);
    chooseSpan("2019-05-04T20:00:00", "2019-05-04T21:00:00");

    driver().tapRightBarButton();
    ASSERT_TRUE(isErrorAlert(driver().alert(), "No se ha podido registrar la reserva", "Cerrar"));
    driver().closeAlert();
    // Checked before the second tap, to show that a single "Guardar" already made two sends. The
    // retry by hand then adds the third.
    EXPECT_EQ(keysSent("POST", kReservePath).size(), 2u);
    driver().tapRightBarButton();

    const std::vector<std::string> keys = keysSent("POST", kReservePath);
    // Has to stop the test on a wrong count, because the next lines index the first key.
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0].size(), 36u);
    EXPECT_THAT(keys, ::testing::Each(keys[0]));
    EXPECT_FALSE(driver().alert());
    ASSERT_EQ(driver().topScreen(), details);
    EXPECT_EQ(reservationLines(),
              (QStringList{"Anteriores", "sáb 04/05 17:30 - 18:00: García López, Ana",
                           "sáb 04/05 20:00 - 21:00: García López, Ana"}));
}

TEST_F(ReservationScreenTest, AReservationJustMadeCanBeCancelledOnTheDetailsAtOnce) {
    backend.on("POST", kReservePath).reply(200, R"({"idReserva": 9})");
    ASSERT_TRUE(openReservation());
    driver().selectPickerRow("abonadoPickerLabel", 1);
    // A date far in the future keeps the reservation out of "Anteriores", so it is listed first.
    chooseSpan("2099-06-01T09:00:00", "2099-06-01T10:00:00");
    driver().tapRightBarButton();
    ASSERT_EQ(driver().topScreen(), details);
    ASSERT_EQ(reservationLines(),
              (QStringList{"lun 01/06 09:00 - 10:00: García López, Ana", "Anteriores",
                           "sáb 04/05 17:30 - 18:00: García López, Ana"}));

    // The backend lists the new reservation with the id it gave it.
    answerList(Json::array({equipmentJson(
        5,
        Json::array({reservationJson(1, "2019-05-04T17:30:00", "2019-05-04T18:00:00", 5, 21),
                     reservationJson(9, "2099-06-01T09:00:00", "2099-06-01T10:00:00", 5, 21)}),
        "Bicicleta estática", "Sala 2")}));
    // The list answer is not changed after the DELETE, so the final fetch still returns both
    // reservations. That is why two client requests follow it again.
    backend.on("DELETE", "/api/equipamiento/reservas/9").reply(200, "{}");
    const std::size_t before = backend.requests().size();
    // Section 0, row 0 is the 2099 reservation, which comes ahead of the past one.
    driver().tapRow("reservationsTable", {0, 0});
    driver().tapAlertButton("Cancelar reserva");

    EXPECT_FALSE(driver().alert());
    EXPECT_THAT(requestLines(before),
                ElementsAre("GET /api/equipamiento/centro/3", "GET /api/abonados/21",
                            "GET /api/abonados/21", "DELETE /api/equipamiento/reservas/9",
                            "GET /api/equipamiento/centro/3", "GET /api/abonados/21",
                            "GET /api/abonados/21"));
}

TEST_F(ReservationScreenTest, TheSpanStartsAtTheNextHalfHourForAnHourAndCanBeSavedAsItIs) {
    backend.on("POST", kReservePath).reply(200);
    // The clock is read on both sides of opening the screen, since the exact moment the screen
    // reads it is unknown. The start must be later than the first reading and at most 30 minutes
    // after the second: opened at 10:10 it is 10:30, and at 10:30 sharp it is 11:00.
    const Date before = std::chrono::system_clock::now();
    ASSERT_TRUE(openReservation());
    const Date after = std::chrono::system_clock::now();
    const Date from = driver().widget<DatePicker>("fromDatePicker")->date();
    const Date to = driver().widget<DatePicker>("toDatePicker")->date();
    EXPECT_GT(from, before);
    EXPECT_LE(from, after + std::chrono::minutes(30));
    EXPECT_EQ(formatDate(from, "ss"), "00");
    const std::string minutes = formatDate(from, "mm");
    EXPECT_TRUE(minutes == "00" || minutes == "30") << minutes;
    EXPECT_EQ(to - from, std::chrono::hours(1));

    driver().selectPickerRow("abonadoPickerLabel", 0);
    const std::size_t sent = backend.requests().size();
    driver().tapRightBarButton();
    // The index is the request count before the tap, so this is the first request the save sent.
    // The client lookups for the details rows come after it.
    const Json body = Json::parse(backend.requests().at(sent).body);
    EXPECT_EQ(body.at("reservaDesde"), formatDate(from, DatePattern::dayAndTime));
    EXPECT_EQ(body.at("reservaHasta"), formatDate(to, DatePattern::dayAndTime));
    EXPECT_EQ(driver().topScreen(), details);
}

TEST_F(ReservationScreenTest, ARefusedReservationLeavesTheItemAsItWasAndSaysWhyWhenTold) {
    // Only 409 has a message of its own; the other refusals and a dropped connection share the
    // general one.
    const struct {
        const char* what;
        std::function<void(TestBackend::Script)> answer;
        const char* message;
    } refusals[] = {
        {"409", [](TestBackend::Script script) { script.reply(409, R"({"error": "ocupado"})"); },
         "Ese horario ya está reservado"},
        {"400", [](TestBackend::Script script) { script.reply(400, R"({"error": "vacío"})"); },
         "No se ha podido registrar la reserva"},
        {"500", [](TestBackend::Script script) { script.reply(500); },
         "No se ha podido registrar la reserva"},
        {"no answer", [](TestBackend::Script script) { script.closeWithoutAnswer(); },
         "No se ha podido registrar la reserva"},
    };
    ASSERT_TRUE(openReservation());
    // The client and the span are chosen once, outside the loop. Each later attempt reaches the
    // backend only if the screen kept them after the previous refusal.
    driver().selectPickerRow("abonadoPickerLabel", 0);
    chooseSpan("2019-05-04T10:00:00", "2019-05-04T11:00:00");
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.what);
        refusal.answer(backend.on("POST", kReservePath));
        driver().tapRightBarButton();
        ASSERT_TRUE(isErrorAlert(driver().alert(), refusal.message, "Cerrar"));
        driver().closeAlert();
        ASSERT_TRUE(driver().topScreenAs<ReservationViewController>());
        // Looks at the shared item itself, so a reservation added before the backend accepted it
        // would show up here.
        EXPECT_EQ(details->receivedEquipment->reservas.size(), 1u);
    }
    EXPECT_EQ(driver().text("titleLabel"), "Reservar Bicicleta estática")
        << "the screen keeps its selections";

    driver().tapLeftBarButton();  // the chosen span is a change: discarded when asked
    EXPECT_EQ(driver().alertButtons(), QStringList({"Descartar", "Seguir editando"}));
    driver().tapAlertButton("Descartar");
    ASSERT_EQ(driver().topScreen(), details);
    EXPECT_EQ(reservationLines(),
              (QStringList{"Anteriores", "sáb 04/05 17:30 - 18:00: García López, Ana"}));
}

TEST_F(ReservationScreenTest, CancellingSendsNothingAndLeavesTheReservationsAsTheyWere) {
    ASSERT_TRUE(openReservation());
    const std::size_t before = backend.requests().size();
    // Nothing was chosen, so the screen closes at once, without the "Descartar" question that a
    // changed span brings up.
    driver().tapLeftBarButton();

    ASSERT_EQ(driver().topScreen(), details);
    EXPECT_EQ(details->receivedEquipment->reservas.size(), 1u);
    EXPECT_THAT(requestLines(before), ElementsAre("GET /api/abonados/21"))
        << "only the details rows are rebuilt";
    EXPECT_EQ(reservationLines(),
              (QStringList{"Anteriores", "sáb 04/05 17:30 - 18:00: García López, Ana"}));
}

TEST_F(ReservationScreenTest, TheSearchNarrowsThePickerAndTheReservationIsForTheClientPicked) {
    backend.on("POST", kReservePath).reply(200);
    ASSERT_TRUE(openReservation());
    const struct {
        const char* typed;
        std::vector<std::string> rows;
    } cases[] = {
        {"GARCIA", {"García López, Ana"}},
        {"a", {"Ruiz, Luis", "García López, Ana", "Alonso, Marta"}},
        {"zzz", {}},
        {"", {"Ruiz, Luis", "García López, Ana", "Alonso, Marta"}},
        {"mar", {"Alonso, Marta"}},
    };
    for (const auto& search : cases) {
        driver().type("searchField", QString::fromUtf8(search.typed));
        EXPECT_EQ(pickerRows(), search.rows) << search.typed;
    }
    chooseSpan("2019-05-04T10:00:00", "2019-05-04T11:00:00");
    // Row 0 of the full list would be client 22, so the id 23 expected in the request proves that
    // the row is looked up in the narrowed list.
    driver().selectPickerRow("abonadoPickerLabel", 0);  // the one row shown: Marta Alonso
    const std::size_t before = backend.requests().size();

    driver().tapRightBarButton();

    EXPECT_EQ(requestLines(before).front(), "POST /api/equipamiento/reservar");
    expectSent("POST", kReservePath, kUser,
               Forms::reservation(5, 23, "2019-05-04T10:00:00", "2019-05-04T11:00:00"));
}

TEST_F(ReservationScreenTest, WithoutClientsToPickSavingSendsNothingAndSaysWhy) {
    for (const char* answer : {"[]", ""}) {  // an empty centre, and a failed fetch
        SCOPED_TRACE(answer);
        // The string only selects the case and labels the trace; an empty one stands for the
        // failed fetch.
        if (*answer) {
            answerClients(Json::array());
        } else {
            backend.on("GET", "/api/abonados/centro/3").reply(500);
        }
        details = openDetailsOf(0);
        ASSERT_TRUE(details);
        driver().tapRightBarButton();  // "Reservar"
        // The failed fetch raises an alert that has to be closed before the bar button can be
        // reached. With an empty centre no alert may appear, or the check of the top screen below
        // fails.
        if (!*answer) {
            ASSERT_TRUE(driver().alert());
            EXPECT_EQ(driver().alert()->message,
                      "No se han podido cargar los datos del servidor. Inténtelo de nuevo.");
            driver().closeAlert();
        }
        ASSERT_TRUE(driver().topScreenAs<ReservationViewController>());
        EXPECT_TRUE(pickerRows().empty());
        const std::size_t before = backend.requests().size();

        driver().tapRightBarButton();

        ASSERT_TRUE(isErrorAlert(driver().alert(), "Seleccione un abonado", "Cerrar"));
        EXPECT_EQ(backend.requests().size(), before);
        EXPECT_EQ(details->receivedEquipment->reservas.size(), 1u);
        driver().closeAlert();
    }
}

// The fault of a screen opened twice over: Return right away saved a reservation for the first
// client of the list. No client is chosen until the manager picks one, and the search has the
// focus.
TEST_F(ReservationScreenTest, NoClientIsChosenUntilPickedAndGuardarSaysSoSendingNothing) {
    // A save would succeed if it were sent, so a client chosen by mistake shows up as an extra
    // request and a missing alert.
    backend.on("POST", kReservePath).reply(200);
    // Qt reports a focus widget only for an active window, and the pending events must be
    // processed before the focus is read.
    window.activateWindow();
    ASSERT_TRUE(openReservation());
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), driver().widget<QLineEdit>("searchField"));
    EXPECT_EQ(driver().widget<PickerView>("abonadoPickerLabel")->selectedRowInComponent(0), -1);
    // Setting the dates leaves the focus in the search field, so Return is pressed from where the
    // user would start.
    chooseSpan("2019-05-04T10:00:00", "2019-05-04T11:00:00");
    const std::size_t before = backend.requests().size();

    driver().pressKey(Qt::Key_Return);  // "Guardar"
    ASSERT_TRUE(isErrorAlert(driver().alert(), "Seleccione un abonado", "Cerrar"));
    driver().closeAlert();
    // Narrowing the search and widening it again chooses nobody either.
    driver().type("searchField", QStringLiteral("ruiz"));
    driver().type("searchField", QString());
    driver().tapRightBarButton();
    ASSERT_TRUE(isErrorAlert(driver().alert(), "Seleccione un abonado", "Cerrar"));
    driver().closeAlert();
    EXPECT_EQ(backend.requests().size(), before);

    // A client picked stays the one chosen while the search still shows it.
    driver().selectPickerRow("abonadoPickerLabel", 2);  // Marta Alonso
    driver().type("searchField", QStringLiteral("a"));
    driver().tapRightBarButton();
    expectSent("POST", kReservePath, kUser,
               Forms::reservation(5, 23, "2019-05-04T10:00:00", "2019-05-04T11:00:00"));
}

TEST_F(ReservationScreenTest, AnEndThatIsNotAfterTheStartIsRefusedBeforeSending) {
    ASSERT_TRUE(openReservation());
    // With a client picked, the missing-client message cannot hide the one about the span.
    driver().selectPickerRow("abonadoPickerLabel", 0);
    const std::size_t before = backend.requests().size();
    const struct {
        const char* from;
        const char* to;
    } spans[] = {{"2027-01-09T10:00:00", "2027-01-03T10:00:00"},
                 {"2027-01-09T10:00:00", "2027-01-09T09:59:00"},
                 {"2027-01-09T10:00:00", "2027-01-09T10:00:00"}};
    for (const auto& span : spans) {
        SCOPED_TRACE(span.to);
        chooseSpan(span.from, span.to);
        driver().tapRightBarButton();
        ASSERT_TRUE(isErrorAlert(driver().alert(),
                                 "La hora de fin debe ser posterior a la de inicio", "Cerrar"));
        driver().closeAlert();
    }
    EXPECT_EQ(backend.requests().size(), before);
    EXPECT_TRUE(driver().topScreenAs<ReservationViewController>());
}

TEST_F(ReservationScreenTest, MovingTheStartMovesTheEndKeepingTheSpansLength) {
    ASSERT_TRUE(openReservation());
    chooseSpan("2027-01-09T10:00:00", "2027-01-09T11:30:00");
    // The span is 90 minutes long, so a start at 17:15 on another day puts the end at 18:45.
    driver().setDate("fromDatePicker", localTime("2027-01-12T17:15:00"));
    EXPECT_EQ(driver().widget<DatePicker>("toDatePicker")->date(),
              localTime("2027-01-12T18:45:00"));
    // Moving the start back must work as well, and the length must survive a second move: 08:00
    // plus 90 minutes is 09:30.
    driver().setDate("fromDatePicker", localTime("2027-01-12T08:00:00"));
    EXPECT_EQ(driver().widget<DatePicker>("toDatePicker")->date(),
              localTime("2027-01-12T09:30:00"));
}

}  // namespace
