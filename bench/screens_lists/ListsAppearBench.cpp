// What the clients list and the payments list add to their backend calls. Each screen benchmark
// runs the screen's event (viewWillAppear, or the change to the pending segment) up to a table
// laid out and ready to draw; its partner runs only the backend calls that event makes and the
// reading of their answers. Both talk to the same loopback test backend serving 10,000 clients
// (10,000 paid and 10,000 pending payments for the payments list), in the same run.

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

#include <QApplication>
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <array>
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
      "García",   "Fernández", "González", "Rodríguez", "López",   "Martínez", "Sánchez", "Pérez",
      "Gómez",    "Martín",    "Jiménez",  "Ruiz",      "Hernández", "Díaz",   "Moreno",  "Muñoz",
      "Álvarez",  "Romero",    "Alonso",   "Gutiérrez", "Navarro", "Ávila",    "de la Fuente", "Úbeda"};
  static const std::array<const char*, 8> names = {"Ana", "Luis", "Eva", "Juan", "Sara", "Pablo", "Lucía", "Jorge"};
  std::string first = surnames[static_cast<std::size_t>(i * 7) % surnames.size()];
  if (i % 13 == 0 && first.rfind("Á", 0) == 0) first = "A\u0301" + first.substr(2);  // decomposed
  const std::string second = surnames[static_cast<std::size_t>(i * 11 + 3) % surnames.size()];
  return {{"idAbonado", 1000 + i},
          {"idCentroDeportivo", kCentre},
          {"nombre", names[static_cast<std::size_t>(i) % names.size()]},
          {"apellidos", first + " " + second},
          {"direccion", "Calle Mayor " + std::to_string(i % 200 + 1)},
          {"ciudad", "Alcalá de Henares"},
          {"provincia", "Madrid"},
          {"pais", "España"},
          {"codigoPostal", "28801"},
          {"email", "abonado" + std::to_string(i) + "@example.com"},
          {"numeroTelefono", "600" + std::to_string(100000 + i)},
          {"fechaNacimiento", "1990-05-12"}};
}

std::string clientsAnswer() {
  json list = json::array();
  for (int i = 0; i < kClients; ++i) list.push_back(client(i));
  return list.dump();
}

std::string paymentsAnswer(bool paid) {
  json list = json::array();
  for (int i = 0; i < kClients; ++i) {
    list.push_back({{"idPagoAbonado", paid ? 50000 + i : 0}, {"idAbonado", client(i)}, {"mes", kMonth}, {"anio", kYear}});
  }
  return list.dump();
}

std::string centreAnswer() {
  return json{{"idCentro", kCentre},     {"idGestor", kUser},       {"nombreCentro", "Gimnasio Sol"},
              {"tipoCentro", "Gimnasio"}, {"direccion", "Calle Sol 2"}, {"ciudad", "Madrid"},
              {"provincia", "Madrid"},    {"pais", "España"},        {"codigoPostal", "28013"},
              {"privado", true},          {"numeroTelefono", "910000000"},
              {"emailContacto", "info@gimnasiosol.es"}}
      .dump();
}

std::shared_ptr<Storyboard> storyboard;

// A scene of the application's storyboard on a navigation stack in a shown window.
template <class Screen>
Screen* show(Window& window, const char* identifier, void (*before)(Screen&) = nullptr) {
  auto* screen = qobject_cast<Screen*>(storyboard->instantiateViewController(QString::fromLatin1(identifier)));
  if (!screen) return nullptr;
  if (before) before(*screen);
  window.setRootViewController(new NavigationController(screen));
  window.show();
  QApplication::processEvents();
  return screen;
}

// Lets the table do what it left for later (its item layout) and draw the rows on screen.
void tableReady() { QApplication::processEvents(); }

void BM_ClientsListAppears(benchmark::State& state) {
  Window window;
  auto* screen = show<ClientsListControllers>(window, "ClientsListControllers");
  if (!screen) {
    state.SkipWithError("no clients list scene");
    return;
  }
  for (auto _ : state) {
    screen->viewWillAppear(false);
    tableReady();
    if (screen->clients.size() != kClients) {
      state.SkipWithError("clients not loaded");
      break;
    }
  }
  state.counters["sections"] = static_cast<double>(screen->sections.numberOfSections());
}

void BM_ClientsCentreLookupFetchAndRead(benchmark::State& state) {
  for (auto _ : state) {
    const std::int64_t centre = CenterService::getCenter(kUser)->idCentro;
    const auto clients = ClientsService::getClientsCenter(centre, kUser);
    if (clients.size() != kClients) {
      state.SkipWithError("clients not read");
      break;
    }
    benchmark::DoNotOptimize(clients.data());
  }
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

void atMarch2019(PaymentsViewController& screen) {
  screen.month = kMonth;
  screen.year = kYear;
}

void BM_PaymentsListAppears(benchmark::State& state) {
  Window window;
  auto* screen = show<PaymentsViewController>(window, "PaymentsViewController", atMarch2019);
  if (!screen) {
    state.SkipWithError("no payments list scene");
    return;
  }
  for (auto _ : state) {
    screen->viewWillAppear(false);
    tableReady();
    if (screen->payments.size() != kClients) {
      state.SkipWithError("paid list not loaded");
      break;
    }
  }
}

void BM_PaidCentreLookupFetchAndRead(benchmark::State& state) {
  for (auto _ : state) {
    const std::int64_t centre = CenterService::getCenter(kUser)->idCentro;
    const auto payments = PaymentsService::getPaidPayments(centre, kUser, kMonth, kYear);
    if (payments.size() != kClients) {
      state.SkipWithError("paid list not read");
      break;
    }
    benchmark::DoNotOptimize(payments.data());
  }
}

void BM_PaymentsPendingSegmentShown(benchmark::State& state) {
  Window window;
  auto* screen = show<PaymentsViewController>(window, "PaymentsViewController", atMarch2019);
  if (!screen) {
    state.SkipWithError("no payments list scene");
    return;
  }
  screen->segmentController->setSelectedSegmentIndex(PaymentsViewController::pendingSegment);
  for (auto _ : state) {
    screen->segmentChanged();
    tableReady();
    if (screen->payments.size() != kClients) {
      state.SkipWithError("pending list not loaded");
      break;
    }
  }
}

void BM_PendingFetchAndRead(benchmark::State& state) {
  for (auto _ : state) {
    const auto payments = PaymentsService::getPendingPayments(kCentre, kUser, kMonth, kYear);
    if (payments.size() != kClients) {
      state.SkipWithError("pending list not read");
      break;
    }
    benchmark::DoNotOptimize(payments.data());
  }
}

BENCHMARK(BM_ClientsListAppears)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ClientsCentreLookupFetchAndRead)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ClientsGroupingAlone)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ClientsTableReloadAlone)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PaymentsListAppears)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PaidCentreLookupFetchAndRead)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PaymentsPendingSegmentShown)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PendingFetchAndRead)->Unit(benchmark::kMillisecond)->UseRealTime();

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
