// SPDX-License-Identifier: Apache-2.0
// A load that fails is never shown as data: every list screen shows the load alert and no rows
// when its list (or the centre before it) cannot be loaded, and the table keeps saying that
// nothing was loaded once the alert is closed; it says so when the list loaded and is empty.

#include "screens/toolkit/TableView.h"
#include "tests/screens/PaymentsScreenFixture.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

#include <functional>
#include <string>
#include <vector>

namespace {

// Drives the client, equipment, paid and pending lists through failing, recovering and empty loads
// and checks what is left on the screen. A table of list screens pairs an opener with the request
// paths to script and the text an empty list shows. The tests script the backend for those paths,
// open the screen, then read the alert and the table. Scripting comes before opening, because
// opening already sends the requests. The message below is the alert's; the table's own label
// carries just its first sentence.
const QString kLoadFailure =
    QStringLiteral("No se han podido cargar los datos del servidor. Inténtelo de nuevo.");

class LoadFailuresScreenTest : public PaymentsScreenFixture {
protected:
    struct ListScreen {
        const char* name;
        // Opens the screen; the list it then asks for is scripted by `answer`.
        std::function<void()> open;
        std::vector<std::string> paths;  // the list's path (one per month the clock may show)
        QString emptyText;
    };

    // The openers run after this function has returned. They reach the fixture through `this`, and
    // the pending one holds its two dates by value, since references to these locals would dangle
    // by then.
    std::vector<ListScreen> listScreens() {
        const QDate today = QDate::currentDate();
        const QDate soon = today.addDays(1);  // a month may begin while the test runs
        // Gives two entries even when both days fall in one month; the same path is then scripted
        // twice with the same answer. On 31 January the pair is month 1 and month 2.
        const auto monthPaths = [](auto path, QDate a, QDate b) {
            return std::vector<std::string>{path(a.month(), a.year()), path(b.month(), b.year())};
        };
        return {
            {"Abonados",
             [this] { openScene(QStringLiteral("ClientsListControllers")); },
             {"/api/abonados/centro/3"},
             QStringLiteral("Todavía no hay abonados")},
            {"Equipamiento",
             [this] { openScene(QStringLiteral("EquipmentListViewController")); },
             {"/api/equipamiento/centro/3"},
             QStringLiteral("Todavía no hay equipamiento")},
            {"Pagos, pagados", [this] { openScene(QStringLiteral("PaymentsViewController")); },
             monthPaths(paidPath, today, soon), QStringLiteral("No hay abonos pagados este mes")},
            {"Pagos, pendientes",
             [this, today, soon] {
                 // The screen opens on the paid list, so that list is answered as empty here and
                 // the failure under test is left to the pending one.
                 for (const QDate& day : {today, soon})
                     backend.on("GET", paidPath(day.month(), day.year())).reply(200, "[]");
                 openScene(QStringLiteral("PaymentsViewController"));
                 // With the paid list answered, an alert can still come from the centre lookup
                 // before it. It is closed so that the alert checked later belongs to the pending
                 // segment.
                 if (driver().alert()) driver().closeAlert();  // the paid list's own failure
                 driver().tapSegment("segmentController", PaymentsViewController::pendingSegment);
             },
             monthPaths(pendingPath, today, soon),
             QStringLiteral("No hay abonos pendientes este mes")},
        };
    }

    // Searches the top screen alone and is evaluated anew on each call, so it follows the screen
    // opened last. Null when there is no screen or it has no such table.
    TableView* table() {
        ViewController* screen = driver().navigation()->topViewController();
        return screen ? screen->findChild<TableView*>(QStringLiteral("tableView")) : nullptr;
    }

    // A failed ASSERT in here leaves this helper, not the test that called it: the caller goes on
    // with its next statement.
    void expectLoadAlertAndNothingShown() {
        ASSERT_TRUE(driver().alert());
        EXPECT_EQ(driver().alert()->title, "Error");
        EXPECT_EQ(driver().alert()->message, kLoadFailure);
        EXPECT_EQ(driver().alert()->button, "Cerrar");
        ASSERT_TRUE(table());
        // A table without sections counts as having no rows, and section 0 is then not asked for.
        EXPECT_EQ(table()->numberOfSections() ? table()->numberOfRowsInSection(0) : 0, 0);
        // isVisibleTo asks whether the label would show if the table did, so the result does not
        // depend on the window itself being on the screen.
        EXPECT_TRUE(table()->emptyTextLabel()->isVisibleTo(table()));
        EXPECT_EQ(table()->emptyTextLabel()->text(),
                  "No se han podido cargar los datos del servidor.");
        ASSERT_TRUE(retryButton());
        EXPECT_TRUE(retryButton()->isVisibleTo(table()));
        EXPECT_EQ(retryButton()->text(), "Reintentar");
    }

    // Null without a table or without the button, which is why callers assert it before they read
    // its text or visibility.
    QPushButton* retryButton() {
        return table() ? table()->viewport()->findChild<QPushButton*>(QStringLiteral("retryButton"))
                       : nullptr;
    }
};

TEST_F(LoadFailuresScreenTest, AListThatCannotBeLoadedShowsTheAlertAndNoRows) {
    // Four ways to fail: no answer, an error status whose body would pass as an empty list, valid
    // JSON that is an object instead of an array, and text that is no JSON. The second shows that
    // the status decides, not the body.
    const struct {
        const char* what;
        std::function<void(TestBackend::Script)> answer;
    } failures[] = {
        {"no answer", [](TestBackend::Script script) { script.closeWithoutAnswer(); }},
        {"500", [](TestBackend::Script script) { script.reply(500, "[]"); }},
        {"another form", [](TestBackend::Script script) { script.reply(200, R"({"lista": []})"); }},
        {"not JSON", [](TestBackend::Script script) { script.reply(200, "<html>"); }},
    };
    for (const ListScreen& screen : listScreens()) {
        // Four screens by four failures make sixteen openings; each pass scripts its paths again
        // before it opens the screen.
        for (const auto& failure : failures) {
            SCOPED_TRACE(std::string(screen.name) + ", " + failure.what);
            for (const std::string& path : screen.paths) failure.answer(backend.on("GET", path));
            // GoogleTest allows one stdout capture at a time, so this one has to be ended after
            // the opening and before the next pass starts another. The captured text is dropped.
            testing::internal::CaptureStdout();  // the "JSON Error " line of the text answer
            screen.open();
            testing::internal::GetCapturedStdout();
            expectLoadAlertAndNothingShown();
        }
    }
}

TEST_F(LoadFailuresScreenTest, ACenterThatCannotBeLookedUpShowsTheAlertAndNoListIsAskedFor) {
    for (const ListScreen& screen : listScreens()) {
        SCOPED_TRACE(screen.name);
        // The lists would load if asked, so the failure shown can come from the centre lookup
        // alone.
        for (const std::string& path : screen.paths) backend.on("GET", path).reply(200, "[]");
        backend.on("GET", "/api/centros/usuario/7").reply(503);
        const std::size_t before = backend.requests().size();
        screen.open();
        expectLoadAlertAndNothingShown();
        const auto requests = backend.requests();
        // Without a new request the loop below would have nothing to compare and would pass.
        ASSERT_GT(requests.size(), before);
        for (std::size_t i = before; i < requests.size(); ++i)
            EXPECT_EQ(requests[i].path, "/api/centros/usuario/7");
    }
}

// "Reintentar" beside the failure asks for the list again; once it loads, the list says what it
// holds and the button is gone.
TEST_F(LoadFailuresScreenTest, ReintentarLoadsTheListAgain) {
    for (const ListScreen& screen : listScreens()) {
        SCOPED_TRACE(screen.name);
        for (const std::string& path : screen.paths) backend.on("GET", path).reply(500, "[]");
        screen.open();
        expectLoadAlertAndNothingShown();
        driver().closeAlert();
        for (const std::string& path : screen.paths) backend.on("GET", path).reply(200, "[]");
        // Counted after the failed load, so the search below sees the retry's requests and not the
        // earlier ones to the same paths.
        const std::size_t before = backend.requests().size();
        driver().tap(QStringLiteral("retryButton"));
        EXPECT_FALSE(driver().alert());
        const auto requests = backend.requests();
        const bool askedAgain =
            std::any_of(requests.begin() + static_cast<std::ptrdiff_t>(before), requests.end(),
                        [&](const RecordedRequest& request) {
                            // One match is enough: the retry may send other requests too, and a
                            // month screen has two acceptable paths.
                            return std::find(screen.paths.begin(), screen.paths.end(),
                                             request.path) != screen.paths.end();
                        });
        EXPECT_TRUE(askedAgain);
        ASSERT_TRUE(table());
        // There are no rows before or after the retry; the label's text is what tells a failed
        // load from an empty list.
        EXPECT_EQ(table()->emptyTextLabel()->text(), screen.emptyText);
        ASSERT_TRUE(retryButton());
        EXPECT_FALSE(retryButton()->isVisibleTo(table()));
    }
}

TEST_F(LoadFailuresScreenTest, AListThatLoadedEmptySaysSoWithoutAlert) {
    for (const ListScreen& screen : listScreens()) {
        SCOPED_TRACE(screen.name);
        for (const std::string& path : screen.paths) backend.on("GET", path).reply(200, "[]");
        screen.open();
        EXPECT_FALSE(driver().alert());
        ASSERT_TRUE(table());
        EXPECT_TRUE(table()->emptyTextLabel()->isVisibleTo(table()));
        EXPECT_EQ(table()->emptyTextLabel()->text(), screen.emptyText);
    }
}

TEST_F(LoadFailuresScreenTest, PagosLooksTheCenterUpAgainWhenTheLastLookupFailed) {
    // Replaces the fixture's centre answer before the screen opens, so the screen starts without a
    // centre.
    backend.on("GET", "/api/centros/usuario/7").reply(500);
    openScene(QStringLiteral("PaymentsViewController"));
    ASSERT_TRUE(driver().alert());
    driver().closeAlert();

    // The backend is back: the next segment change looks the centre up, then asks for centre 3's
    // list and the month's money.
    backend.on("GET", "/api/centros/usuario/7").reply(200, samples::centerJson(3).dump());
    const QDate today = QDate::currentDate();
    servePending(today.month(), today.year(), client_lists_test::json::array());
    const std::size_t before = backend.requests().size();
    driver().tapSegment("segmentController", PaymentsViewController::pendingSegment);
    const auto requests = backend.requests();
    // The exact count also keeps the indexes below in range: with 5 requests before the tap there
    // must be 9 now, and the new ones are 5 to 8.
    ASSERT_EQ(requests.size(), before + 4);
    EXPECT_EQ(requests[before].path, "/api/centros/usuario/7");
    EXPECT_EQ(requests[before + 1].path, pendingPath(today.month(), today.year()));
    EXPECT_EQ(requests[before + 2].path, "/api/pagos/resumen/3/" + std::to_string(today.month()) +
                                             "/" + std::to_string(today.year()));
    EXPECT_EQ(requests[before + 3].path, "/api/pagos/deudas/3");
    EXPECT_FALSE(driver().alert());
}

}  // namespace
