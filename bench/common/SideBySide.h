// SPDX-License-Identifier: Apache-2.0
#pragma once
// Two ways of doing the same work measured side by side in one run: each benchmark iteration
// runs both, the order swapped from one iteration to the next, so that both meet the same load
// of a shared machine. Each run is timed on the wall clock and on this process's CPU clock (all
// its threads). The report gives, as counters, the median of each side's times and the median
// of the pairwise ratios (ours over the peer), for wall and for CPU time.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

namespace side_by_side {

struct Cost {
    double wall = 0;  // seconds
    double cpu = 0;   // seconds, every thread of this process
};

inline double processCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Runs work once and gives what it cost.
template <class Work>
Cost measure(Work&& work) {
    const double cpuBefore = processCpuSeconds();
    const auto before = std::chrono::steady_clock::now();
    work();
    const auto after = std::chrono::steady_clock::now();
    return {std::chrono::duration<double>(after - before).count(), processCpuSeconds() - cpuBefore};
}

inline double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

class Pairs {
public:
    // `unit` names the counters' unit: "ms" or "us".
    Pairs(std::string ours, std::string peer, std::string unit)
        : ours_(std::move(ours)), peer_(std::move(peer)), unit_(std::move(unit)) {}

    // Whether the peer runs first in this iteration.
    bool peerFirst() const { return oursWall_.size() % 2 == 1; }

    void add(Cost ours, Cost peer) {
        oursWall_.push_back(ours.wall);
        peerWall_.push_back(peer.wall);
        oursCpu_.push_back(ours.cpu);
        peerCpu_.push_back(peer.cpu);
        wallRatio_.push_back(ours.wall / peer.wall);
        cpuRatio_.push_back(peer.cpu > 0 ? ours.cpu / peer.cpu : 0);
    }

    void report(benchmark::State& state) const {
        const double scale = unit_ == "us" ? 1e6 : 1e3;
        state.counters[ours_ + "_" + unit_] = median(oursWall_) * scale;
        state.counters[peer_ + "_" + unit_] = median(peerWall_) * scale;
        state.counters["ratio"] = median(wallRatio_);
        state.counters[ours_ + "_cpu_" + unit_] = median(oursCpu_) * scale;
        state.counters[peer_ + "_cpu_" + unit_] = median(peerCpu_) * scale;
        state.counters["cpu_ratio"] = median(cpuRatio_);
    }

private:
    std::string ours_, peer_, unit_;
    std::vector<double> oursWall_, peerWall_, oursCpu_, peerCpu_, wallRatio_, cpuRatio_;
};

// One iteration of a side-by-side benchmark: runs both (in the order the pairs ask for),
// records them, and gives our side's wall time as the iteration's time.
template <class Ours, class Peer>
void runPair(benchmark::State& state, Pairs& pairs, Ours&& ours, Peer&& peer) {
    Cost oursCost, peerCost;
    if (pairs.peerFirst()) {
        peerCost = peer();
        oursCost = ours();
    } else {
        oursCost = ours();
        peerCost = peer();
    }
    pairs.add(oursCost, peerCost);
    state.SetIterationTime(oursCost.wall);
}

}  // namespace side_by_side
