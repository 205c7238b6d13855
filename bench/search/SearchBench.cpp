// SPDX-License-Identifier: Apache-2.0
// One keystroke in the search field of a 10,000-client list: the clients that contain the text
// found again and their sections made again, beside the grouping of all the clients alone (what
// the list does on appearing), side by side in every iteration (SideBySide.h: medians of wall and
// CPU time of each and of their ratios). The table's reload is in neither side. Goals: the
// keystroke within 16 ms, and at most 1.5 times the grouping. Also the folding of the clients'
// fields, which the list does as it appears, against the same grouping.

#include "bench/common/CentreClients.h"
#include "bench/common/SideBySide.h"
#include "screens/logic/ClientSearch.h"
#include "screens/logic/SurnameSections.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr std::size_t kClients = 10000;

void keystroke(benchmark::State& state, const char* typed) {
    // As the clients list holds them: read from the backend's answer.
    const std::vector<ClientRef> clients = centreClients(kClients, 3);
    if (clients.size() != kClients) {
        state.SkipWithError("the clients were not read");
        return;
    }
    ClientSearch search;
    search.index(clients);
    SurnameSections grouped;
    SurnameSections searched;
    side_by_side::Pairs pairs("keystroke", "grouping", "ms");
    std::size_t shown = 0;
    for (auto _ : state) {
        side_by_side::runPair(
            state, pairs,
            [&] {
                return side_by_side::measure([&] {
                    const std::vector<const ClientRef*> found = search.matching(typed);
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

// The clients given to the search and their fields folded, as the list does on appearing.
void folding(benchmark::State& state) {
    const std::vector<ClientRef> clients = centreClients(kClients, 3);
    if (clients.size() != kClients) {
        state.SkipWithError("the clients were not read");
        return;
    }
    ClientSearch search;
    SurnameSections grouped;
    side_by_side::Pairs pairs("folding", "grouping", "ms");
    for (auto _ : state) {
        side_by_side::runPair(
            state, pairs,
            [&] {
                return side_by_side::measure([&] {
                    search.index(clients);
                    benchmark::ClobberMemory();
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
}

}  // namespace

// "a": nearly every client stays, the widest regrouping; "garcía": about one in twelve.
BENCHMARK_CAPTURE(keystroke, broad, "a")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(keystroke, narrow, "garcía")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(folding)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
