// SPDX-License-Identifier: Apache-2.0
// The client details screen in its two modes: what it shows and fetches when it loads, the
// validation of the form, and what each save sends and leads to.

#include "platform/DateText.h"
#include "screens/controllers/ClientDetailsController.h"
#include "screens/controllers/ClientsListControllers.h"
#include "screens/toolkit/AlertController.h"
#include "screens/toolkit/DatePicker.h"
#include "tests/screens/ClientListsTestSupport.h"
#include "tests/screens/ScreenTestFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <QApplication>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace client_lists_test;
using ::testing::_;
using ::testing::ElementsAre;

// The client body of a form in which only the fields given were typed: every other text empty.
// The form's fields are named as the keys.
json formBody(std::int64_t idAbonado, const std::map<std::string, std::string>& typed,
              const json& fechaNacimiento) {
    // The centre is fixed at 3, the one the backend gives for the session's user, so an expected
    // body doubles as a check that a save carries that centre. The birth date is taken as JSON
    // rather than text because a form without a date is expected to send null.
    json body = {
        {"idAbonado", idAbonado}, {"idCentroDeportivo", 3}, {"fechaNacimiento", fechaNacimiento}};
    for (const char* key : {"nombre", "apellidos", "direccion", "ciudad", "provincia", "pais",
                            "codigoPostal", "email", "numeroTelefono"}) {
        // A field that was not typed is expected as an empty string, not as a missing key. A name
        // in `typed` that is not in this list is dropped silently, so a misspelt field would leave
        // the expected value empty.
        const auto text = typed.find(key);
        body[key] = text == typed.end() ? "" : text->second;
    }
    return body;
}

// Starts from a signed-in user 7 whose centre is 3, with one client, 12, who pays a fee of 30. The
// routes that save are not scripted here: a test that saves scripts them itself, and one that
// needs another answer scripts the route again before it opens the screen. The backend's log keeps
// growing during a test, so most checks note its size before an action and look at what came
// after.
class ClientDetailsControllerTest : public ScreenTestFixture {
protected:
    ClientDetailsControllerTest() {
        storeSession(7, "ana@centro.es", "secreto");
        backend.on("GET", "/api/centros/usuario/7").reply(200, centerJson(3).dump());
        json shown = clientJson(12, "Pérez García", "Ana");
        // It differs on purpose from the session's centre 3: an update that merely echoed the
        // loaded client would send 9 and be told apart from one that sends the current centre.
        shown["idCentroDeportivo"] = 9;  // the centre the backend had for it
        backend.on("GET", "/api/abonados/centro/3").reply(200, json::array({shown}).dump());
        backend.on("GET", "/api/cuotas/12").reply(200, receiptJson(30).dump());
    }

    // The list, then its "Crear" button.
    void openCreateMode() {
        // The helper returns void because gtest's ASSERT macros need that. A failed one leaves the
        // helper alone and the calling test goes on, so the first failure reported is the one to
        // read.
        ASSERT_TRUE(openScene(QStringLiteral("ClientsListControllers")));
        driver().tapRightBarButton();
        ASSERT_TRUE(driver().topScreenAs<ClientDetailsController>());
    }

    // The list, then a tap on its one client.
    void openUpdateMode() {
        list = qobject_cast<ClientsListControllers*>(
            openScene(QStringLiteral("ClientsListControllers")));
        ASSERT_TRUE(list);
        driver().tapRow("tableView", {0, 0});
        ASSERT_TRUE(driver().topScreenAs<ClientDetailsController>());
    }

    // The defaults are the four fields a save demands, all with valid values, so a test names just
    // the one it wants to be wrong. Typing replaces the field's text, which lets a loop call this
    // again to undo what the previous case left behind.
    void fillRequired(const QString& nombre = "Luis", const QString& apellidos = "Bravo Díaz",
                      const QString& telefono = "611222333", const QString& importe = "30") {
        driver().type("nombre", nombre);
        driver().type("apellidos", apellidos);
        driver().type("numeroTelefono", telefono);
        driver().type("importeCuota", importe);
    }

    // Requests sent after the first `skip` ones.
    std::vector<RecordedRequest> requestsAfter(std::size_t skip) {
        // The log is copied first so that both iterators belong to the same vector. The minimum
        // keeps the start within it: with a skip of 2 and a single request logged, the result is
        // empty instead of starting past the end.
        auto all = backend.requests();
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(skip, all.size())), all.end()};
    }

    ClientsListControllers* list = nullptr;
};

TEST_F(ClientDetailsControllerTest,
       UpdateModeShowsTheClientAndItsFeeAfterAskingForFeeThenCenterThenMandate) {
    // Opening the list costs two requests, so leaving those out makes the first one that the
    // details screen sends number 0 below.
    const std::size_t listRequests = 2;
    openUpdateMode();
    EXPECT_EQ(driver().text("nombre"), "Ana");
    EXPECT_EQ(driver().text("apellidos"), "Pérez García");
    EXPECT_EQ(driver().text("direccion"), "Calle Mayor 1");
    EXPECT_EQ(driver().text("ciudad"), "Alcalá de Henares");
    EXPECT_EQ(driver().text("provincia"), "Madrid");
    EXPECT_EQ(driver().text("pais"), "España");
    EXPECT_EQ(driver().text("numeroTelefono"), "600111222");
    EXPECT_EQ(driver().text("email"), "ana@example.com");
    EXPECT_EQ(driver().text("codigoPostal"), "28801");
    EXPECT_EQ(driver().text("importeCuota"), "30,00");
    EXPECT_EQ(formatDate(driver().widget<DatePicker>("fechaNacimiento")->date(), DatePattern::day),
              "1990-05-12");
    EXPECT_EQ(driver().rightBarButtonTitle(), "Guardar");

    const auto loaded = requestsAfter(listRequests);
    // An exact count, so a repeated or additional request fails the test as well. It is an ASSERT
    // because the lines below index into the vector.
    ASSERT_EQ(loaded.size(), 3u);
    EXPECT_EQ(loaded[0].path, "/api/cuotas/12");
    EXPECT_EQ(loaded[0].header("idUsuario"), "7");
    EXPECT_EQ(loaded[1].path, "/api/centros/usuario/7");
    EXPECT_EQ(loaded[2].path, "/api/abonados/mandato/12");  // the section "Domiciliación"
    EXPECT_EQ(loaded[2].header("idUsuario"), "7");
    auto* details = driver().topScreenAs<ClientDetailsController>();
    // The session's user and the centre just fetched, 3, end up in the controller, although the
    // loaded client itself says 9.
    EXPECT_EQ(details->userId, UserId(7));
    EXPECT_EQ(details->centerId, 3);
}

TEST_F(ClientDetailsControllerTest, AClientWithoutAFeeShowsNoAmountAndNoAlert) {
    // A 404 means that the client has no fee yet, which is an ordinary state and not an error. The
    // next test holds the failures that do raise the alert.
    backend.on("GET", "/api/cuotas/12").reply(404);
    openUpdateMode();
    EXPECT_FALSE(driver().alert());
    EXPECT_EQ(driver().text("importeCuota"), "");
}

TEST_F(ClientDetailsControllerTest, AFeeThatCannotBeLoadedShowsTheAlertAndNoAmount) {
    // Three ways to fail with one outcome: the connection closes, the status is an error, or the
    // status is 200 but the body cannot be read as a fee.
    const struct {
        const char* what;
        std::function<void(TestBackend::Script)> answer;
    } failures[] = {
        {"no answer", [](TestBackend::Script script) { script.closeWithoutAnswer(); }},
        {"500", [](TestBackend::Script script) { script.reply(500); }},
        {"another form",
         [](TestBackend::Script script) { script.reply(200, R"({"importe": "45.5"})"); }},
    };
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.what);
        failure.answer(backend.on("GET", "/api/cuotas/12"));
        // The screen is opened by hand because openUpdateMode expects the details controller on
        // top, and here the alert lies over it as soon as the fee fails.
        ASSERT_TRUE(openScene(QStringLiteral("ClientsListControllers")));
        driver().tapRow("tableView", {0, 0});
        ASSERT_TRUE(driver().alert());
        EXPECT_EQ(driver().alert()->title, "Error");
        EXPECT_EQ(driver().alert()->message,
                  "No se han podido cargar los datos del servidor. Inténtelo de nuevo.");
        EXPECT_EQ(driver().alert()->button, "Cerrar");
        driver().closeAlert();
        EXPECT_EQ(driver().text("importeCuota"), "");
        // The client's own data came with the list, so a failed fee leaves them in the form.
        EXPECT_EQ(driver().text("apellidos"), "Pérez García");
    }
}

TEST_F(ClientDetailsControllerTest, CreateModeStartsEmptyAndOnlyAsksForTheCenter) {
    openCreateMode();
    for (const char* field : {"nombre", "apellidos", "direccion", "ciudad", "provincia", "pais",
                              "numeroTelefono", "email", "codigoPostal", "importeCuota"}) {
        EXPECT_EQ(driver().text(field), "") << field;
    }
    // There is no client yet, so there is no id to ask a fee or a mandate for. The two requests
    // left out are again the list's.
    const auto loaded = requestsAfter(2);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].path, "/api/centros/usuario/7");
    EXPECT_EQ(driver().rightBarButtonTitle(), "Guardar");
}

TEST_F(ClientDetailsControllerTest, TheFirstEmptyRequiredFieldShowsItsAlertAndNothingIsSent) {
    const struct {
        const char* emptied;
        const char* message;
    } cases[] = {
        {"nombre", "El campo Nombre del abonado es requerido"},
        {"apellidos", "El campo Apellidos del abonado es requerido"},
        {"numeroTelefono", "El campo Número de teléfono es requerido"},
        {"importeCuota", "El campo Importe de la cuota es requerido"},
    };
    openCreateMode();
    // Each turn fills in all four fields again before emptying one. Without that, the "1" typed at
    // the end of the previous turn would still be in its field.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.emptied);
        fillRequired();
        driver().type(c.emptied, "");
        // Counted after the filling and right before the tap, so the comparison below covers what
        // the save alone sends.
        const std::size_t before = backend.requests().size();
        driver().tapRightBarButton();
        ASSERT_TRUE(isErrorAlert(driver().alert(), QString::fromUtf8(c.message), "Cerrar"));
        EXPECT_EQ(driver().alertCount(), 1);
        EXPECT_EQ(backend.requests().size(), before);
        driver().closeAlert();
        // The refused field has the focus back, shown and described as refused until typed in.
        auto* refused = driver().widget<QLineEdit>(c.emptied);
        ASSERT_TRUE(refused);
        // The focus is checked once the alert has closed, since that is when the manager can type
        // again.
        EXPECT_EQ(window.focusWidget(), refused);
        EXPECT_TRUE(refused->property("invalid").toBool());
        EXPECT_EQ(refused->accessibleDescription(), QString::fromUtf8(c.message));
        // Typing is enough to clear the mark and its description; no second save is needed for
        // that.
        driver().type(c.emptied, "1");
        EXPECT_FALSE(refused->property("invalid").toBool());
        EXPECT_EQ(refused->accessibleDescription(), "");
    }
    // With every field empty, only the first one's alert is seen.
    for (const char* field : {"nombre", "apellidos", "numeroTelefono", "importeCuota"})
        driver().type(field, "");
    driver().tapRightBarButton();
    ASSERT_TRUE(driver().alert());
    EXPECT_EQ(driver().alert()->message, "El campo Nombre del abonado es requerido");
    // Four fields are empty but one alert came up, so the check stops at the first field it
    // refuses.
    EXPECT_EQ(driver().alertCount(), 1);
}

TEST_F(ClientDetailsControllerTest, APhoneNumberOfOtherSignsIsRefusedAfterTheRequiredFields) {
    openCreateMode();
    // Each number breaks the format in its own way: hyphens, a letter at the end, a plus in the
    // middle, a plus with no digits after it, and two pluses.
    for (const char* phone : {"611-222-333", "+34 611 222 333x", "34+611", "+ ", "++34 611"}) {
        SCOPED_TRACE(phone);
        fillRequired("Luis", "Bravo", QString::fromUtf8(phone), "30");
        const std::size_t before = backend.requests().size();
        driver().tapRightBarButton();
        ASSERT_TRUE(driver().alert());
        EXPECT_EQ(driver().alert()->message, "El número de teléfono no es válido");
        EXPECT_EQ(driver().alert()->button, "Cerrar");
        EXPECT_EQ(backend.requests().size(), before);
        driver().closeAlert();
    }
    // Two things are wrong here, the empty name and the hyphen in the phone. The alert about the
    // name shows that the empty fields are looked for before the format of the phone.
    fillRequired("", "Bravo", "611-222", "30");  // the required field's alert comes first
    driver().tapRightBarButton();
    ASSERT_TRUE(driver().alert());
    EXPECT_EQ(driver().alert()->message, "El campo Nombre del abonado es requerido");
}

TEST_F(ClientDetailsControllerTest,
       CreateSendsTheClientThenAMonthlyFeeForTheReturnedIdAndReturnsToTheList) {
    backend.on("POST", "/api/abonados/crear").reply(200, R"({"idAbonado": 57})");
    backend.on("POST", "/api/cuotas/crear").reply(200);
    openCreateMode();
    // The spaces around the name are deliberate: the body expected below holds " Luis " too, so
    // the text is sent as typed, without trimming.
    fillRequired(" Luis ", "Bravo Díaz", "611222333", "30");
    driver().type("ciudad", "Toledo");
    driver().setDate("fechaNacimiento", *parseDate("2001-02-03", DatePattern::day));
    const std::size_t before = backend.requests().size();
    driver().tapRightBarButton();

    // The list reloads on its appearance.
    EXPECT_THAT(requestLines(before),
                ElementsAre("POST /api/abonados/crear", "POST /api/cuotas/crear", _,
                            "GET /api/abonados/centro/3"));
    // The id is 0 because the backend has yet to give one. The fields nobody typed are expected as
    // empty strings.
    expectSent("POST", "/api/abonados/crear", 7,
               formBody(0,
                        {{"nombre", " Luis "},
                         {"apellidos", "Bravo Díaz"},
                         {"ciudad", "Toledo"},
                         {"numeroTelefono", "611222333"}},
                        "2001-02-03"));
    // The fee is for 57, the id in the answer to the creation, so it cannot be sent before that
    // answer has arrived. The typed "30" travels as "30.0".
    expectSent("POST", "/api/cuotas/crear", 7, Forms::receipt(57, "30.0"));
    EXPECT_FALSE(driver().alert());
    EXPECT_TRUE(driver().topScreenAs<ClientsListControllers>());
}

TEST_F(ClientDetailsControllerTest, TheBirthDateStartsEmptyMayStaySoAndMayNotLieAhead) {
    backend.on("POST", "/api/abonados/crear").reply(200, R"({"idAbonado": 57})");
    backend.on("POST", "/api/cuotas/crear").reply(200);
    openCreateMode();
    auto* picker = driver().widget<DatePicker>("fechaNacimiento");
    ASSERT_TRUE(picker);
    // An unset picker has to be told apart from one that holds a date: the chosen date is empty
    // and the text says so.
    EXPECT_FALSE(picker->chosenDate());
    EXPECT_EQ(picker->text(), "Sin fecha");
    fillRequired("Luis", "Bravo", "611222333", "30");

    // A whole day ahead, because a few hours ahead could still fall on today's date, which is
    // allowed.
    driver().setDate("fechaNacimiento", Date::clock::now() + std::chrono::hours(24));
    const std::size_t before = backend.requests().size();
    driver().tapRightBarButton();
    ASSERT_TRUE(isErrorAlert(driver().alert(),
                             QStringLiteral("La fecha de nacimiento no puede ser posterior a hoy"),
                             "Cerrar"));
    EXPECT_EQ(backend.requests().size(), before);
    driver().closeAlert();
    EXPECT_EQ(window.focusWidget(), picker);
    // The picker is marked and given the focus in the same way as a refused text field.
    EXPECT_TRUE(picker->property("invalid").toBool());

    picker->clearDate();
    driver().tapRightBarButton();
    EXPECT_FALSE(driver().alert());
    // Once the date is cleared the same form is accepted, and the missing date goes out as JSON
    // null and not as an empty string.
    expectSent(
        "POST", "/api/abonados/crear", 7,
        formBody(0, {{"nombre", "Luis"}, {"apellidos", "Bravo"}, {"numeroTelefono", "611222333"}},
                 nullptr));
}

TEST_F(ClientDetailsControllerTest, AnAmountWithAnExponentIsSentInPlainDecimals) {
    backend.on("POST", "/api/abonados/crear").reply(200, R"({"idAbonado": 57})");
    backend.on("POST", "/api/cuotas/crear").reply(200);
    openCreateMode();
    // The exponent form is accepted as input: 3.25e1 is 3.25 times 10, so the fee's body must say
    // "32.5".
    fillRequired("Luis", "Bravo", "611222333", "3.25e1");
    const std::size_t before = backend.requests().size();
    driver().tapRightBarButton();
    const auto sent = requestsAfter(before);
    // The client is request 0 and its fee request 1. More may follow when the list reloads, hence
    // a minimum and not an exact count.
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(json::parse(sent[1].body)["importe"], "32.5");
}

TEST_F(ClientDetailsControllerTest, AnAmountThatIsNotANumberIsRefusedBeforeAnythingIsSent) {
    // The creation is scripted to succeed, so nothing but the form's own check can hold the
    // request back. If the amount were checked after the client had been sent, a client without a
    // fee would be left behind.
    backend.on("POST", "/api/abonados/crear").reply(200, R"({"idAbonado": 57})");
    openCreateMode();
    // Two commas, a word, a leading space and a currency sign do not read as a number. "1e999" is
    // well formed but beyond the range of a double, which ends near 1.8e308, and "-5" is a number
    // but below zero.
    for (const char* amount : {"30,5,0", "treinta", " 30", "30 €", "1e999", "-5"}) {
        SCOPED_TRACE(amount);
        fillRequired("Luis", "Bravo", "611222333", QString::fromUtf8(amount));
        const std::size_t before = backend.requests().size();
        driver().tapRightBarButton();
        ASSERT_TRUE(isErrorAlert(driver().alert(),
                                 "El importe de la cuota introducido no es válido", "Cerrar"));
        EXPECT_EQ(backend.requests().size(), before);
        driver().closeAlert();
        EXPECT_TRUE(driver().topScreenAs<ClientDetailsController>());
    }
}

TEST_F(ClientDetailsControllerTest, AFailedClientCreationShowsItsAlertAndSendsNoFee) {
    // A 201 counts as a failure even with a usable id in its body, whereas the same body with a
    // 200 goes on to the fee.
    backend.on("POST", "/api/abonados/crear").reply(201, R"({"idAbonado": 57})");
    openCreateMode();
    fillRequired();
    const std::size_t before = backend.requests().size();
    driver().tapRightBarButton();
    ASSERT_TRUE(isErrorAlert(
        driver().alert(), "No se pudo crear el cliente. Intentelo de nuevo mas tarde", "Aceptar"));
    const auto sent = requestsAfter(before);
    // Just the one request: the fee is not tried without a created client, and the list does not
    // reload because the form stays on screen.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].path, "/api/abonados/crear");
    driver().closeAlert();
    EXPECT_EQ(driver().text("nombre"), "Luis");
}

TEST_F(ClientDetailsControllerTest,
       AfterAFailedFeeSavingAgainUpdatesTheCreatedClientAndSendsTheFee) {
    // A save in create mode is two writes. Here the first succeeds and the second fails, so client
    // 57 exists on the backend without a fee.
    backend.on("POST", "/api/abonados/crear").reply(200, R"({"idAbonado": 57})");
    backend.on("POST", "/api/cuotas/crear").reply(500);
    openCreateMode();
    fillRequired();
    const std::size_t before = backend.requests().size();
    driver().tapRightBarButton();
    const auto alert = driver().alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message,
              "No se pudo crear la cuota del cliente. Intentelo de nuevo mas tarde");
    EXPECT_EQ(alert->button, "Aceptar");
    driver().closeAlert();
    auto* details = driver().topScreenAs<ClientDetailsController>();
    ASSERT_TRUE(details);
    // The screen does not turn into update mode after the half-finished save: the client stays
    // null, so the id 57 used by the next save is remembered apart from it.
    EXPECT_EQ(details->client, nullptr);
    EXPECT_EQ(driver().text("apellidos"), "Bravo Díaz");

    // Answering a further creation with 58 is a trap: if the second save created the client again,
    // the bodies checked below would not carry 57.
    backend.on("POST", "/api/abonados/crear").reply(200, R"({"idAbonado": 58})");
    backend.on("PUT", "/api/abonados/actualizar").reply(200);
    backend.on("POST", "/api/cuotas/crear").reply(200);
    driver().type("ciudad", "Getafe");  // changed meanwhile: the update carries it
    driver().tapRightBarButton();
    const auto sent = requestsAfter(before);
    // The first two entries belong to the failed save and the next two to the repeated one;
    // whatever the list fetches on its return comes after them.
    ASSERT_GE(sent.size(), 4u);
    EXPECT_EQ(sent[0].path, "/api/abonados/crear");
    EXPECT_EQ(sent[1].path, "/api/cuotas/crear");
    EXPECT_EQ(sent[2].method + " " + sent[2].path, "PUT /api/abonados/actualizar");
    EXPECT_EQ(json::parse(sent[2].body)["idAbonado"], 57);
    EXPECT_EQ(json::parse(sent[2].body)["ciudad"], "Getafe");
    EXPECT_EQ(sent[3].path, "/api/cuotas/crear");
    // The fee's body holds the client's id as a string, while the client's body above holds it as
    // a number.
    EXPECT_EQ(json::parse(sent[3].body)["idAbonado"], "57");
    // Counted over the whole log, so it also covers the save that failed halfway. Each comparison
    // adds 0 or 1.
    int creations = 0;
    for (const RecordedRequest& request : backend.requests())
        creations += request.path == "/api/abonados/crear";
    EXPECT_EQ(creations, 1);
    EXPECT_TRUE(driver().topScreenAs<ClientsListControllers>());
}

// The backend held its answer past the timeout, to the first send and to the frame's resend, and
// then woke having stored the client: "Guardar" again sends the same key, gets the first answer
// (the client's id), sends the fee for that client and returns to the list.
TEST_F(ClientDetailsControllerTest, ASaveRetriedAfterAHeldAnswerIsOneClientWithItsFee) {
    // It needs a name to last until the end of the test; an unnamed temporary would be gone after
    // this statement.
    const ShortRequestTimeout timeout;
    // Held; the next answer held too (its 200 replaced by neverAnswer); then the first's answer.
    backend.on("POST", "/api/abonados/crear")
        .neverAnswer()
        .thenReply(200)
        .neverAnswer()
        .thenReply(200, R"({"idAbonado": 57})");
    backend.on("POST", "/api/cuotas/crear").reply(200);
    openCreateMode();
    fillRequired();
    driver().tapRightBarButton();
    ASSERT_TRUE(isErrorAlert(
        driver().alert(), "No se pudo crear el cliente. Intentelo de nuevo mas tarde", "Aceptar"));
    driver().closeAlert();
    // One tap led to two sends, the first and the resend, before the alert came up.
    EXPECT_EQ(keysSent("POST", "/api/abonados/crear").size(), 2u);
    // While it is unknown whether the client was stored, no fee goes out.
    EXPECT_TRUE(keysSent("POST", "/api/cuotas/crear").empty());
    driver().tapRightBarButton();

    const std::vector<std::string> keys = keysSent("POST", "/api/abonados/crear");
    // Two sends from the first tap and one from the second. They must share one key, since that is
    // how the backend can tell a repeated save from a second client.
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0].size(), 36u);
    EXPECT_THAT(keys, ::testing::Each(keys[0]));
    const std::vector<std::string> feeKeys = keysSent("POST", "/api/cuotas/crear");
    ASSERT_EQ(feeKeys.size(), 1u);
    // The fee is a write of its own, so it must not reuse the client's key.
    EXPECT_NE(feeKeys[0], keys[0]);
    expectSent("POST", "/api/cuotas/crear", 7, Forms::receipt(57, "30.0"));
    EXPECT_FALSE(driver().alert());
    EXPECT_TRUE(driver().topScreenAs<ClientsListControllers>());
}

// A form changed after a failed save is another save: its write gets a key of its own.
TEST_F(ClientDetailsControllerTest, AChangedFormIsSavedWithANewKey) {
    backend.on("POST", "/api/abonados/crear").reply(500);
    openCreateMode();
    fillRequired();
    // Typing the same text again is no change. The city is empty to begin with, so saves one and
    // two send the same form, and so do three and four: the keys run A, A, B, B.
    for (const char* ciudad : {"", "", "Getafe", "Getafe"}) {
        driver().type("ciudad", ciudad);
        driver().tapRightBarButton();
        ASSERT_TRUE(driver().alert());
        driver().closeAlert();
    }
    const std::vector<std::string> keys = keysSent("POST", "/api/abonados/crear");
    // Four taps gave four sends, so a 500 is not resent by itself, unlike the held answer in the
    // test before.
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys[1], keys[0]);
    EXPECT_NE(keys[2], keys[0]);
    EXPECT_EQ(keys[3], keys[2]);
}

TEST_F(ClientDetailsControllerTest,
       UpdateSendsEveryFieldOfTheFormWithTheIdAndCurrentCenterThenTheChangedFee) {
    backend.on("PUT", "/api/abonados/actualizar").reply(200);
    backend.on("POST", "/api/cuotas/crear").reply(200);
    openUpdateMode();
    // The client the screen was given is kept along with its text form, and read again after the
    // save: editing must not write into that object, whatever the form sends.
    ClientRef handed = driver().topScreenAs<ClientDetailsController>()->client;
    const std::string handedBefore = handed->jsonRepresentation();
    // Each value differs from the loaded one, so a field that was left out or sent with its old
    // text shows up in the comparison.
    const struct {
        const char* field;
        const char* text;
    } edits[] = {{"nombre", "Ana María"},         {"apellidos", "Pérez Gil"},
                 {"direccion", "Calle Luna 3"},   {"ciudad", "Getafe"},
                 {"provincia", "Toledo"},         {"pais", "Portugal"},
                 {"codigoPostal", "28901"},       {"email", "ana@example.org"},
                 {"numeroTelefono", "699000111"}, {"importeCuota", "99"}};
    for (const auto& edit : edits) driver().type(edit.field, QString::fromUtf8(edit.text));
    driver().setDate("fechaNacimiento", *parseDate("1985-11-30", DatePattern::day));
    const std::size_t before = backend.requests().size();
    driver().tapRightBarButton();

    const auto sent = requestsAfter(before);
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(requestLines(before).front(), "PUT /api/abonados/actualizar");
    std::map<std::string, std::string> typed;
    for (const auto& edit : edits) typed[edit.field] = edit.text;
    // The amount has its own request and is no part of the client's body.
    typed.erase("importeCuota");
    // The id stays 12 and the centre is 3, not the 9 the client was loaded with.
    expectSent("PUT", "/api/abonados/actualizar", 7, formBody(12, typed, "1985-11-30"));
    // The amount changed: the fee is sent again, for the same client.
    expectSent("POST", "/api/cuotas/crear", 7, Forms::receipt(12, "99.0"));
    EXPECT_EQ(handed->jsonRepresentation(), handedBefore);
    EXPECT_TRUE(driver().topScreenAs<ClientsListControllers>());
}

TEST_F(ClientDetailsControllerTest, TextsAsLongAsTheirMembersTakeAreShownAndSavedWhole) {
    // Two bytes a character: the fields count characters, as the backend does.
    std::string surnames;
    for (int i = 0; i < 150; ++i) surnames += "Ñ";
    // "Calle " is 6 characters, so with 194 more the street has 200. They are all single-byte,
    // while the 150 letters of the surnames take 300 bytes in UTF-8, which a limit counted in
    // bytes would cut.
    const std::string street = "Calle " + std::string(194, 'x');
    json shown = clientJson(12, surnames, "Ana");
    shown["direccion"] = street;
    backend.on("GET", "/api/abonados/centro/3").reply(200, json::array({shown}).dump());
    backend.on("PUT", "/api/abonados/actualizar").reply(200);
    openUpdateMode();
    EXPECT_EQ(driver().text("apellidos").toStdString(), surnames);
    EXPECT_EQ(driver().text("direccion").toStdString(), street);
    // Another field is edited, so the two long texts have to go through the form and back
    // untouched.
    driver().type("numeroTelefono", "611222333");

    driver().tapRightBarButton();

    const auto requests = backend.requests();
    // The update is searched for by its method because the requests of both screens surround it.
    // The iterator stays valid since it points into the local copy.
    const auto update = std::find_if(requests.begin(), requests.end(),
                                     [](const auto& request) { return request.method == "PUT"; });
    ASSERT_NE(update, requests.end());
    const json body = json::parse(update->body);
    EXPECT_EQ(body.at("apellidos"), surnames);
    EXPECT_EQ(body.at("direccion"), street);
    EXPECT_EQ(body.at("numeroTelefono"), "611222333");
}

TEST_F(ClientDetailsControllerTest, TheFeeIsSentInUpdateModeOnlyWhenItsAmountChanged) {
    backend.on("PUT", "/api/abonados/actualizar").reply(200);
    backend.on("POST", "/api/cuotas/crear").reply(200);
    const struct {
        const char* amount;
        // Amounts are compared as numbers, not as text: "30.0", "30" and "30,00" all equal the
        // loaded 30, while "45,5" is 45.5 and counts as a change.
        bool sent;
    } cases[] = {{"30.0", false}, {"30", false}, {"30,00", false}, {"45,5", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        // A successful save goes back to the list, so each case opens the client anew, with 30
        // loaded as the amount to compare with.
        openUpdateMode();
        driver().type("importeCuota", c.amount);
        const std::size_t before = backend.requests().size();
        driver().tapRightBarButton();
        std::vector<RecordedRequest> sent;
        for (const RecordedRequest& request : requestsAfter(before)) {
            if (request.method != "GET") sent.push_back(request);  // the list's reload aside
        }
        // The client's update goes out in every case; the fee is the second request when there is
        // one.
        ASSERT_EQ(sent.size(), c.sent ? 2u : 1u);
        EXPECT_EQ(sent[0].path, "/api/abonados/actualizar");
        if (c.sent) {
            EXPECT_EQ(json::parse(sent[1].body)["importe"], "45.5");
        }
        EXPECT_TRUE(driver().topScreenAs<ClientsListControllers>());
    }
}

// The fee reads with a decimal comma, as Spain writes amounts, and is typed in any of the forms a
// manager uses; the wire keeps the point form.
TEST_F(ClientDetailsControllerTest, TheFeeShowsADecimalCommaAndTakesTheUsualSpanishForms) {
    // The display has two decimals after a comma and a point between thousands: 1045.05 reads
    // "1.045,05", and 0.1 keeps its zero and reads "0,10".
    const struct {
        double stored;
        const char* shown;
    } loaded[] = {{42.5, "42,50"}, {30, "30,00"}, {1045.05, "1.045,05"}, {0.1, "0,10"}};
    for (const auto& fee : loaded) {
        SCOPED_TRACE(fee.shown);
        backend.on("GET", "/api/cuotas/12").reply(200, receiptJson(fee.stored).dump());
        openUpdateMode();
        EXPECT_EQ(driver().text("importeCuota"), fee.shown);
        // The hint is the same whatever fee was loaded.
        EXPECT_EQ(driver().widget<QLineEdit>("importeCuota")->placeholderText(), "30,00");
    }

    // Back to a stored fee of 30, from which every amount typed below differs, so each save has to
    // send one.
    backend.on("GET", "/api/cuotas/12").reply(200, receiptJson(30).dump());
    backend.on("PUT", "/api/abonados/actualizar").reply(200);
    backend.on("POST", "/api/cuotas/crear").reply(200);
    const struct {
        const char* typed;
        const char* sent;
    } typed[] = {{"45,5", "45.5"},
                 {"45,50", "45.5"},
                 {"45.5", "45.5"},
                 {"1.045,50", "1045.5"},
                 {"1045,5", "1045.5"}};
    for (const auto& amount : typed) {
        SCOPED_TRACE(amount.typed);
        openUpdateMode();
        driver().type("importeCuota", amount.typed);
        const std::size_t before = backend.requests().size();
        driver().tapRightBarButton();
        EXPECT_FALSE(driver().alert());
        bool feeSent = false;
        for (const RecordedRequest& request : requestsAfter(before)) {
            if (request.path != "/api/cuotas/crear") continue;
            feeSent = true;
            EXPECT_EQ(json::parse(request.body)["importe"], amount.sent);
        }
        // Without this flag the loop above would pass with nothing checked if no fee had been
        // sent.
        EXPECT_TRUE(feeSent);
    }
}

TEST_F(ClientDetailsControllerTest, AFeeThatFailsInUpdateModeShowsTheFeeAlertAndKeepsTheScreen) {
    backend.on("PUT", "/api/abonados/actualizar").reply(200);
    backend.on("POST", "/api/cuotas/crear").reply(500);
    openUpdateMode();
    driver().type("importeCuota", "45.5");
    driver().tapRightBarButton();
    ASSERT_TRUE(driver().alert());
    EXPECT_EQ(driver().alert()->message,
              "No se pudo crear la cuota del cliente. Intentelo de nuevo mas tarde");
    EXPECT_EQ(driver().alert()->button, "Aceptar");
    driver().closeAlert();
    EXPECT_TRUE(driver().topScreenAs<ClientDetailsController>());
    // The amount stays exactly as typed and is not rewritten with a comma.
    EXPECT_EQ(driver().text("importeCuota"), "45.5");

    backend.on("POST", "/api/cuotas/crear").reply(200);
    driver().tapRightBarButton();
    // The failed fee must not count as saved: the amount is still compared with the loaded 30, so
    // the second tap sends 45.5 again.
    expectSent("POST", "/api/cuotas/crear", 7, Forms::receipt(12, "45.5"));
    EXPECT_TRUE(driver().topScreenAs<ClientsListControllers>());
}

TEST_F(ClientDetailsControllerTest, AFailedUpdateShowsItsAlertAndKeepsTheForm) {
    // The amount is left alone in this test, so the alert can come from the client's update and
    // not from a fee.
    backend.on("PUT", "/api/abonados/actualizar").reply(500);
    openUpdateMode();
    driver().type("ciudad", "Getafe");
    driver().tapRightBarButton();
    ASSERT_TRUE(isErrorAlert(driver().alert(),
                             "No se pudieron actualizar los datos. Intentelo de nuevo mas tarde",
                             "Aceptar"));
    driver().closeAlert();
    EXPECT_TRUE(driver().topScreenAs<ClientDetailsController>());
    EXPECT_EQ(driver().text("ciudad"), "Getafe");
}

TEST_F(ClientDetailsControllerTest, CancelReturnsToTheListWithoutSaving) {
    openUpdateMode();
    driver().type("nombre", "Otro");
    driver().tapLeftBarButton();
    // The changes are not thrown away unasked.
    ASSERT_TRUE(driver().alert());
    EXPECT_EQ(driver().alert()->title, "¿Descartar los cambios?");
    EXPECT_EQ(driver().alertButtons(), QStringList({"Descartar", "Seguir editando"}));
    driver().tapAlertButton("Descartar");
    EXPECT_TRUE(driver().topScreenAs<ClientsListControllers>());
    // The check runs over the whole log, so it rules out a write at any moment of the test and not
    // just after the tap.
    for (const RecordedRequest& request : backend.requests()) EXPECT_EQ(request.method, "GET");
}

TEST_F(ClientDetailsControllerTest, LeavingAnEditedFormAsksAndReturnOrEscapeKeepsEditing) {
    openUpdateMode();
    // Key presses and hasFocus() depend on the window being active. Activation arrives as an
    // event, so the queue is run before the first key.
    window.activateWindow();
    QApplication::processEvents();
    // Unchanged, Escape leaves at once.
    driver().pressKey(Qt::Key_Escape);
    ASSERT_TRUE(driver().topScreenAs<ClientsListControllers>());
    driver().tapRow("tableView", {0, 0});
    driver().type("nombre", "Otro");
    // The name is edited once, before the loop: each turn must end on the same edited form for the
    // next to start from it. The first turn asks and dismisses with Escape, the second asks with
    // the bar button and answers with Return.
    for (const bool byEscape : {true, false}) {
        SCOPED_TRACE(byEscape ? "Escape" : "Cancelar");
        if (byEscape) {
            driver().pressKey(Qt::Key_Escape);
        } else {
            driver().tapLeftBarButton();
        }
        auto* alert = driver().topScreenAs<AlertController>();
        ASSERT_TRUE(alert);
        // The focus on the safe button, which Return presses.
        ASSERT_TRUE(alert->defaultButton());
        EXPECT_EQ(alert->defaultButton()->text(), "Seguir editando");
        EXPECT_TRUE(alert->defaultButton()->hasFocus());
        driver().pressKey(byEscape ? Qt::Key_Escape : Qt::Key_Return);
        ASSERT_TRUE(driver().topScreenAs<ClientDetailsController>());
        EXPECT_EQ(driver().text("nombre"), "Otro");
    }
}

// No session is stored and no route is scripted, unlike the fixture above.
class ClientDetailsWithoutSessionTest : public ScreenTestFixture {};

TEST_F(ClientDetailsWithoutSessionTest, NothingIsSentWhenLoadingOrSaving) {
    auto* details = qobject_cast<ClientDetailsController*>(
        openScene(QStringLiteral("ClientDetailsController")));
    ASSERT_TRUE(details);
    // The form is filled in validly so that the save gets past the field checks and the missing
    // session is what stops it.
    driver().type("nombre", "Luis");
    driver().type("apellidos", "Bravo");
    driver().type("numeroTelefono", "611222333");
    driver().type("importeCuota", "30");
    driver().tapRightBarButton();
    // An empty log covers the loading too: without a user not even the centre is asked for. No
    // alert explains it either, as the last check shows.
    EXPECT_TRUE(backend.requests().empty());
    EXPECT_FALSE(details->userId);
    EXPECT_FALSE(driver().alert());
}

}  // namespace
