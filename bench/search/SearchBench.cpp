// One keystroke in the search field of a 10,000-client list: the clients that contain the text
// found again and their sections made again, beside the grouping of all the clients alone (what
// the list does on appearing), side by side in every iteration (SideBySide.h: medians of wall and
// CPU time of each and of their ratios). Also the first keystroke after the list appeared, which
// folds the clients' fields first. The table's reload is in neither side. Goals: the keystroke
// within 16 ms, and at most 1.5 times the grouping.

#include "bench/common/SideBySide.h"
#include "screens/ClientSearch.h"
#include "screens/SurnameSections.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kClients = 10000;

// As a centre's list holds them: accents composed and now and then decomposed, capitals and
// small letters, in the backend's order.
std::vector<ClientRef> makeClients() {
    static const std::array<const char*, 24> surnames = {
        "García",    "Fernández", "González", "Rodríguez", "López",        "Martínez",
        "Sánchez",   "Pérez",     "Gómez",    "Martín",    "Jiménez",      "Ruiz",
        "Hernández", "Díaz",      "Moreno",   "Muñoz",     "Álvarez",      "Romero",
        "Alonso",    "Gutiérrez", "Navarro",  "Ávila",     "de la Fuente", "Úbeda"};
    static const std::array<const char*, 8> names = {"Ana",  "Luis",  "Eva",   "Juan",
                                                     "Sara", "Pablo", "Lucía", "Jorge"};
    std::vector<ClientRef> clients;
    clients.reserve(kClients);
    for (int i = 0; i < kClients; ++i) {
        std::string first = surnames[static_cast<std::size_t>(i * 7) % surnames.size()];
        if (i % 13 == 0 && first.rfind("Á", 0) == 0) first = "A\u0301" + first.substr(2);
        const std::string second = surnames[static_cast<std::size_t>(i * 11 + 3) % surnames.size()];
        clients.push_back(std::make_shared<Client>(
            names[static_cast<std::size_t>(i) % names.size()], first + " " + second,
            "Calle Mayor " + std::to_string(i % 200 + 1), "Alcalá de Henares", "Madrid", "España",
            "28801", "abonado" + std::to_string(i) + "@example.com",
            "600" + std::to_string(100000 + i), Date{}));
    }
    return clients;
}

// `first`: the first keystroke after the list appeared, which folds the clients' fields too.
void keystroke(benchmark::State& state, const char* typed, bool first) {
    const std::vector<ClientRef> clients = makeClients();
    ClientSearch search;
    search.index(clients);
    search.matching("x");  // the fields folded, as an earlier keystroke leaves them
    SurnameSections grouped;
    SurnameSections searched;
    side_by_side::Pairs pairs("keystroke", "grouping", "ms");
    std::size_t shown = 0;
    for (auto _ : state) {
        side_by_side::runPair(
            state, pairs,
            [&] {
                return side_by_side::measure([&] {
                    if (first) search.index(clients);
                    const std::vector<ClientRef> found = search.matching(typed);
                    searched.generateWordsDictionary(found);
                    shown = found.size();
                    benchmark::DoNotOptimize(searched.wordsSection.data());
                });
            },
            [&] {
                return side_by_side::measure([&] {
                    grouped.generateWordsDictionary(clients);
                    benchmark::DoNotOptimize(grouped.wordsSection.data());
                });
            });
    }
    pairs.report(state);
    state.counters["shown"] = static_cast<double>(shown);
}

}  // namespace

// "a": nearly every client stays, the widest regrouping; "garcía": about one in twelve. "first":
// the first keystroke of an appearance of the list.
BENCHMARK_CAPTURE(keystroke, broad, "a", false)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(keystroke, narrow, "garcía", false)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(keystroke, first_broad, "a", true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
