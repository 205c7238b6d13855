// What the clients list and the payments list add to their backend calls. Each comparison runs,
// in every iteration, the backend calls a screen event makes with the reading of their answers,
// then the screen's event itself (viewWillAppear, or the change to the pending segment) up to a
// table laid out and ready to draw. Both talk to the same loopback test backend serving 10,000
// clients (10,000 paid and 10,000 pending payments for the payments list). Goal: ratio <= 1.5.

#include "model/Credentials.h"
#include "model/StoredSession.h"
#include "screens/ClientsListControllers.h"
#include "screens/PaymentsViewController.h"
#include "screens/toolkit/Appearance.h"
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

#include <array>
#include <chrono>
#include <cstdint>
#include <string>

namespace {

using nlohmann::json;

constexpr int kClients = 10000;
constexpr std::int64_t kUser = 7;
constexpr std::int64_t kCentre = 3;
constexpr std::int64_t kMonth = 3;
constexpr std::int64_t kYear = 2019;

// Surnames as a centre's list holds them: accents composed and (now and then) decomposed,
// capitals and small letters, listed in the backend's order (by id), not by surname.
json client(int i) {
    static const std::array<const char*, 24> surnames = {
        "García",    "Fernández", "González", "Rodríguez", "López",        "Martínez",
        "Sánchez",   "Pérez",     "Gómez",    "Martín",    "Jiménez",      "Ruiz",
        "Hernández", "Díaz",      "Moreno",   "Muñoz",     "Álvarez",      "Romero",
        "Alonso",    "Gutiérrez", "Navarro",  "Ávila",     "de la Fuente", "Úbeda"};
    static const std::array<const char*, 8> names = {"Ana",  "Luis",  "Eva",   "Juan",
                                                     "Sara", "Pablo", "Lucía", "Jorge"};
    std::string first = surnames[static_cast<std::size_t>(i * 7) % surnames.size()];
    if (i % 13 == 0 && first.rfind("Á", 0) == 0) first = "A\u0301" + first.substr(2);  // decomposed
    const std::string second = surnames[static_cast<std::size_t>(i * 11 + 3) % surnames.size()];
    samples::Json client = samples::clientJson(1000 + i, first + " " + second,
                                               names[static_cast<std::size_t>(i) % names.size()]);
    client["direccion"] = "Calle Mayor " + std::to_string(i % 200 + 1);
    client["email"] = "abonado" + std::to_string(i) + "@example.com";
    client["numeroTelefono"] = "600" + std::to_string(100000 + i);
    return client;
}

std::string clientsAnswer() {
    json list = json::array();
    for (int i = 0; i < kClients; ++i) list.push_back(client(i));
    return list.dump();
}

std::string paymentsAnswer(bool paid) {
    json list = json::array();
    for (int i = 0; i < kClients; ++i) {
        list.push_back(json(samples::paymentJson(paid ? 50000 + i : 0, client(i), kMonth, kYear)));
    }
    return list.dump();
}

std::string centreAnswer() { return samples::centerJson(kCentre).dump(); }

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

// Runs the backend calls alone, then the screen's event, in every iteration, so that both meet
// the same machine load. The reported time is the screen's; the counters give both means and
// their ratio.
template <class ScreenEvent, class CallsAlone>
void compare(benchmark::State& state, ScreenEvent screenEvent, CallsAlone callsAlone) {
    using Clock = std::chrono::steady_clock;
    const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    double screenTotal = 0;
    double callsTotal = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        if (!callsAlone()) {
            state.SkipWithError("the backend calls alone did not read the list");
            return;
        }
        const auto between = Clock::now();
        if (!screenEvent()) {
            state.SkipWithError("the screen did not load the list");
            return;
        }
        const auto end = Clock::now();
        callsTotal += seconds(between - start);
        screenTotal += seconds(end - between);
        state.SetIterationTime(seconds(end - between));
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["calls_ms"] = callsTotal / n * 1000;
    state.counters["screen_ms"] = screenTotal / n * 1000;
    state.counters["ratio"] = screenTotal / callsTotal;
}

// The clients list appearing, against the centre lookup plus the client fetch and read.
void BM_ClientsListAppears(benchmark::State& state) {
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
            return screen->clients.size() == kClients;
        },
        [] {
            const CenterId centre(CenterService::getCenter(UserId(kUser))->idCentro);
            return ClientsService::getClientsCenter(centre, UserId(kUser)).size() == kClients;
        });
}

void atMarch2019(PaymentsViewController& screen) {
    screen.month = kMonth;
    screen.year = kYear;
}

// The payments list appearing (the paid list), against the centre lookup plus the paid list.
void BM_PaymentsListAppears(benchmark::State& state) {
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
            return screen->payments.size() == kClients;
        },
        [] {
            const CenterId centre(CenterService::getCenter(UserId(kUser))->idCentro);
            return PaymentsService::getPaidPayments(centre, UserId(kUser), kMonth, kYear).size() ==
                   kClients;
        });
}

// The change to the pending segment, against the pending list alone.
void BM_PaymentsPendingSegmentShown(benchmark::State& state) {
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
            return screen->payments.size() == kClients;
        },
        [] {
            return PaymentsService::getPendingPayments(CenterId(kCentre), UserId(kUser), kMonth,
                                                       kYear)
                       .size() == kClients;
        });
}

// The screen's own parts of an appearance, on the clients it loaded: the grouping, and the table
// reloaded and laid out.
void BM_ClientsGroupingAlone(benchmark::State& state) {
    Window window;
    auto* screen = show<ClientsListControllers>(window, "ClientsListControllers");
    if (!screen || screen->clients.size() != kClients) {
        state.SkipWithError("clients not loaded");
        return;
    }
    for (auto _ : state) screen->generateWordsDictionary();
    state.counters["sections"] = static_cast<double>(screen->sections.numberOfSections());
}

void BM_ClientsTableReloadAlone(benchmark::State& state) {
    Window window;
    auto* screen = show<ClientsListControllers>(window, "ClientsListControllers");
    if (!screen || screen->clients.size() != kClients) {
        state.SkipWithError("clients not loaded");
        return;
    }
    for (auto _ : state) {
        screen->tableView->reloadData();
        tableReady();
    }
}

BENCHMARK(BM_ClientsListAppears)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_PaymentsListAppears)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_PaymentsPendingSegmentShown)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ClientsGroupingAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClientsTableReloadAlone)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    Appearance::apply(application);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    ScratchConfigHome configHome;  // the session below is this run's own
    StoredSession::write(*Credentials::make(kUser, "gestor@centro.es", "secreto"));
    TestBackend backend;
    backend.on("GET", "/api/centros/usuario/7").reply(200, centreAnswer());
    backend.on("GET", "/api/abonados/centro/3").reply(200, clientsAnswer());
    backend.on("GET", "/api/pagos/abonados/3/3/2019").reply(200, paymentsAnswer(true));
    backend.on("GET", "/api/pagos/pendientes/3/3/2019").reply(200, paymentsAnswer(false));
    backend.useAsBackend();
    storyboard = Storyboard::load(QStringLiteral(":/layouts/Main.storyboard"));

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    storyboard.reset();
    return 0;
}
