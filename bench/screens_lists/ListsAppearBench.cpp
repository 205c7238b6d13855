// SPDX-License-Identifier: Apache-2.0
// What the clients list and the payments list add to their backend calls. Each comparison runs,
// in every iteration, the backend calls a screen event makes with the reading of their answers,
// and the screen's event itself (viewWillAppear, or the change to the pending segment) up to a
// table laid out and ready to draw, the order swapped from one iteration to the next
// (SideBySide.h: wall and CPU time of each, medians and the median of the pairwise ratios). Both
// talk to the same loopback test backend, in a process of its own, serving a centre of 1,000 or
// 10,000 clients (as many paid and pending payments for the payments list). Goal: ratio <= 1.5.

#include "bench/common/BackendProcess.h"
#include "bench/common/CentreClients.h"
#include "bench/common/SideBySide.h"
#include "model/Credentials.h"
#include "model/StoredSession.h"
#include "screens/controllers/ClientsListControllers.h"
#include "screens/controllers/PaymentsViewController.h"
#include "screens/toolkit/Application.h"
#include "screens/toolkit/NavigationController.h"
#include "screens/toolkit/Storyboard.h"
#include "screens/toolkit/Window.h"
#include "services/CenterService.h"
#include "services/ClientsService.h"
#include "services/PaymentsService.h"
#include "tests/support/ScratchConfigHome.h"
#include "tests/support/TestBackend.h"
#include "tests/support/WireSamples.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <string>

namespace {

using nlohmann::json;

// Two managers: user 7's centre 3 has 10,000 clients, user 8's centre 4 has 1,000.
struct Centre {
    std::int64_t user;
    std::int64_t id;
    int clients;
};
constexpr Centre kCentres[] = {{7, 3, 10000}, {8, 4, 1000}};
constexpr std::int64_t kMonth = 3;
constexpr std::int64_t kYear = 2019;

std::string paymentsAnswer(const Centre& centre, bool paid) {
    json list = json::array();
    for (int i = 0; i < centre.clients; ++i) {
        list.push_back(json(samples::paymentJson(paid ? 50000 + i : 0,
                                                 centreClientJson(i, centre.id), kMonth, kYear)));
    }
    return list.dump();
}

// The month's summary: every client paid.
std::string summaryAnswer(const Centre& centre) {
    return json({{"pagados", centre.clients},
                 {"importePagado", 30.0 * centre.clients},
                 {"pendientes", 0},
                 {"importePendiente", 0.0}})
        .dump();
}

// One client in ten owes the two months before.
std::string debtsAnswer(const Centre& centre) {
    json debts = json::array();
    for (int i = 0; i < centre.clients; i += 10) {
        debts.push_back({{"idAbonado", 1000 + i},
                         {"meses", json::array({{{"mes", 1}, {"anio", kYear}},
                                                {{"mes", 2}, {"anio", kYear}}})}});
    }
    return debts.dump();
}

std::string centreAnswer(const Centre& centre) {
    samples::Json answer = samples::centerJson(centre.id);
    answer["idGestor"] = centre.user;
    return answer.dump();
}

std::shared_ptr<Storyboard> storyboard;

// A scene of the application's storyboard on a navigation stack in a shown window.
template <class Screen>
Screen* show(Window& window, const char* identifier, void (*before)(Screen&) = nullptr) {
    auto* screen = qobject_cast<Screen*>(
        storyboard->instantiateViewController(QString::fromLatin1(identifier)));
    if (!screen) return nullptr;
    if (before) before(*screen);
    window.setRootViewController(new NavigationController(screen));
    window.show();
    QApplication::processEvents();
    return screen;
}

// Lets the table do what it left for later (its item layout) and draw the rows on screen.
void tableReady() { QApplication::processEvents(); }

// The centre of the benchmark's argument (its number of clients), signed in as its manager.
const Centre& signIn(benchmark::State& state) {
    const Centre* centre = &kCentres[0];
    for (const Centre& candidate : kCentres) {
        if (candidate.clients == state.range(0)) centre = &candidate;
    }
    StoredSession::write(*Credentials::make(centre->user, "gestor@centro.es", "secreto"));
    return *centre;
}

// Runs the screen's event and the backend calls alone in every iteration. The reported time is
// the screen's; the counters give both and their ratio.
template <class ScreenEvent, class CallsAlone>
void compare(benchmark::State& state, ScreenEvent screenEvent, CallsAlone callsAlone) {
    side_by_side::Pairs pairs("screen", "calls", "ms");
    bool ok = true;
    for (auto _ : state) {
        side_by_side::runPair(
            state, pairs, [&] { return side_by_side::measure([&] { ok = screenEvent() && ok; }); },
            [&] { return side_by_side::measure([&] { ok = callsAlone() && ok; }); });
        if (!ok) {
            state.SkipWithError("a list was not loaded whole");
            return;
        }
    }
    pairs.report(state);
}

// The clients list appearing, against the centre lookup plus the client fetch and read.
void BM_ClientsListAppears(benchmark::State& state) {
    const Centre& centre = signIn(state);
    Window window;
    auto* screen = show<ClientsListControllers>(window, "ClientsListControllers");
    if (!screen) {
        state.SkipWithError("no clients list scene");
        return;
    }
    compare(
        state,
        [&] {
            screen->viewWillAppear(false);
            tableReady();
            return static_cast<int>(screen->clients.size()) == centre.clients;
        },
        [&] {
            const CenterId id((*CenterService::getCenter(UserId(centre.user)))->idCentro);
            return static_cast<int>(
                       ClientsService::getClientsCenter(id, UserId(centre.user))->size()) ==
                   centre.clients;
        });
}

void atMarch2019(PaymentsViewController& screen) {
    screen.month = kMonth;
    screen.year = kYear;
}

// The payments list appearing (the paid list), against the calls it makes: the centre lookup, the
// paid list, the month's summary and the months owed.
void BM_PaymentsListAppears(benchmark::State& state) {
    const Centre& centre = signIn(state);
    Window window;
    auto* screen = show<PaymentsViewController>(window, "PaymentsViewController", atMarch2019);
    if (!screen) {
        state.SkipWithError("no payments list scene");
        return;
    }
    compare(
        state,
        [&] {
            screen->viewWillAppear(false);
            tableReady();
            return static_cast<int>(screen->payments.size()) == centre.clients;
        },
        [&] {
            const CenterId id((*CenterService::getCenter(UserId(centre.user)))->idCentro);
            const bool read = static_cast<int>(PaymentsService::getPaidPayments(
                                                   id, UserId(centre.user), kMonth, kYear)
                                                   ->size()) == centre.clients;
            const bool summed =
                PaymentsService::getMonthSummary(id, UserId(centre.user), kMonth, kYear)
                    .has_value();
            const auto debts = PaymentsService::getDebts(id, UserId(centre.user));
            return read && summed && debts &&
                   static_cast<int>(debts->size()) == (centre.clients + 9) / 10;
        });
}

// The change to the pending segment, against the pending list alone.
void BM_PaymentsPendingSegmentShown(benchmark::State& state) {
    const Centre& centre = signIn(state);
    Window window;
    auto* screen = show<PaymentsViewController>(window, "PaymentsViewController", atMarch2019);
    if (!screen) {
        state.SkipWithError("no payments list scene");
        return;
    }
    screen->segmentController->setSelectedSegmentIndex(PaymentsViewController::pendingSegment);
    compare(
        state,
        [&] {
            screen->segmentChanged();
            tableReady();
            return static_cast<int>(screen->payments.size()) == centre.clients;
        },
        [&] {
            return static_cast<int>(PaymentsService::getPendingPayments(
                                        CenterId(centre.id), UserId(centre.user), kMonth, kYear)
                                        ->size()) == centre.clients;
        });
}

// The screen's own parts of an appearance, on the clients it loaded: the grouping, and the table
// reloaded and laid out.
void BM_ClientsGroupingAlone(benchmark::State& state) {
    const Centre& centre = signIn(state);
    Window window;
    auto* screen = show<ClientsListControllers>(window, "ClientsListControllers");
    if (!screen || static_cast<int>(screen->clients.size()) != centre.clients) {
        state.SkipWithError("clients not loaded");
        return;
    }
    for (auto _ : state) screen->generateWordsDictionary();
    state.counters["sections"] = static_cast<double>(screen->sections.numberOfSections());
}

void BM_ClientsTableReloadAlone(benchmark::State& state) {
    const Centre& centre = signIn(state);
    Window window;
    auto* screen = show<ClientsListControllers>(window, "ClientsListControllers");
    if (!screen || static_cast<int>(screen->clients.size()) != centre.clients) {
        state.SkipWithError("clients not loaded");
        return;
    }
    for (auto _ : state) {
        screen->tableView->reloadData();
        tableReady();
    }
}

BENCHMARK(BM_ClientsListAppears)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_PaymentsListAppears)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_PaymentsPendingSegmentShown)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_ClientsGroupingAlone)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClientsTableReloadAlone)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    BackendProcess backend([](TestBackend& server) {
        for (const Centre& centre : kCentres) {
            const std::string id = std::to_string(centre.id);
            server.on("GET", "/api/centros/usuario/" + std::to_string(centre.user))
                .reply(200, centreAnswer(centre));
            server.on("GET", "/api/abonados/centro/" + id)
                .reply(200, centreClientsAnswer(centre.clients, centre.id));
            server.on("GET", "/api/pagos/abonados/" + id + "/3/2019")
                .reply(200, paymentsAnswer(centre, true));
            server.on("GET", "/api/pagos/pendientes/" + id + "/3/2019")
                .reply(200, paymentsAnswer(centre, false));
            server.on("GET", "/api/pagos/resumen/" + id + "/3/2019")
                .reply(200, summaryAnswer(centre));
            server.on("GET", "/api/pagos/deudas/" + id).reply(200, debtsAnswer(centre));
        }
    });
    if (backend.url().empty()) return 1;
    qputenv("CENTRO_BACKEND_URL", QByteArray::fromStdString(backend.url()));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    Application::prepare(application);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    ScratchConfigHome configHome;  // the sessions written here are this run's own
    storyboard = Storyboard::load(QStringLiteral(":/layouts/Main.storyboard"));

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    storyboard.reset();
    return 0;
}
