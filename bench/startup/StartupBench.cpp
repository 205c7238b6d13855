// SPDX-License-Identifier: Apache-2.0
// Start-up of the application: from the moment the process is started to the first frame of the
// login window reaching the X server, against a QMainWindow of the same size in a program that
// does nothing else. Both run on a private Xvfb (the xcb platform, as on a desktop), one at a
// time, alternated in pairs (the order swapped from pair to pair), with an empty home folder (a
// first start: no stored session) and a private session bus. The figures are medians over the
// pairs; the ratio is the median of the pairwise ratios. CPU time is the started process's, all
// threads, up to its first frame.

#include "ChildProcess.h"
#include "PrivateDisplay.h"
#include "SessionBus.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using Clock = PrivateDisplay::Clock;

struct Start {
    double wallMs;
    double cpuMs;
    int width;
    int height;
};

double milliseconds(std::chrono::nanoseconds span) {
    return std::chrono::duration<double, std::milli>(span).count();
}

std::optional<Start> startOnce(PrivateDisplay& display, const std::string& program,
                               const std::vector<std::string>& arguments,
                               const std::vector<std::string>& environment) {
    display.forgetWindows();
    const Clock::time_point started = Clock::now();
    ChildProcess child(program, arguments, environment);
    if (!child.running()) return std::nullopt;
    const std::optional<PrivateDisplay::Frame> frame =
        display.awaitFirstFrame(started + std::chrono::seconds(30));
    if (!frame) return std::nullopt;
    const std::chrono::nanoseconds cpu = child.cpuTime();
    return Start{milliseconds(frame->at - started), milliseconds(cpu), frame->width, frame->height};
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

class ScratchHome {
public:
    ScratchHome() {
        std::string pattern = (std::filesystem::temp_directory_path() / "centro-startup.XXXXXX");
        if (mkdtemp(pattern.data())) path = pattern;
        std::filesystem::create_directories(path / "run");
        std::filesystem::permissions(path / "run", std::filesystem::perms::owner_all);
    }
    ~ScratchHome() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

void BM_StartToFirstFrame(benchmark::State& state) {
    PrivateDisplay display;
    if (!display.ready()) {
        state.SkipWithError("no private Xvfb with the Damage extension");
        return;
    }
    SessionBus bus;
    if (bus.address().empty()) {
        state.SkipWithError("no private session bus");
        return;
    }
    ScratchHome home;
    const char* path = std::getenv("PATH");
    const std::vector<std::string> environment = {
        "DISPLAY=" + display.name(),
        "QT_QPA_PLATFORM=xcb",
        "HOME=" + home.path.string(),
        "XDG_CONFIG_HOME=" + (home.path / "config").string(),
        "XDG_DATA_HOME=" + (home.path / "data").string(),
        "XDG_CACHE_HOME=" + (home.path / "cache").string(),
        "XDG_RUNTIME_DIR=" + (home.path / "run").string(),
        "DBUS_SESSION_BUS_ADDRESS=" + bus.address(),
        "LANG=C.UTF-8",
        std::string("PATH=") + (path ? path : "/usr/bin:/bin"),
    };

    std::vector<double> centroMs, windowMs, ratios, centroCpuMs, windowCpuMs, cpuRatios;
    std::vector<std::string> windowSize;
    int pair = 0;
    for (auto _ : state) {
        std::optional<Start> centro;
        std::optional<Start> window;
        const auto startCentro = [&] {
            centro = startOnce(display, CENTRO_PROGRAM, {}, environment);
            if (centro)
                windowSize = {std::to_string(centro->width), std::to_string(centro->height)};
        };
        const auto startWindow = [&] {
            window = startOnce(display, MINIMAL_WINDOW_PROGRAM, windowSize, environment);
        };
        // The first pair learns the application's window size, so it starts the application first.
        if (pair++ % 2 == 0) {
            startCentro();
            if (centro) startWindow();
        } else {
            startWindow();
            startCentro();
        }
        if (!centro || !window) {
            state.SkipWithError("a program showed no window");
            return;
        }
        if (window->width != centro->width || window->height != centro->height) {
            state.SkipWithError("the two windows differ in size");
            return;
        }
        state.SetIterationTime(centro->wallMs / 1000);
        centroMs.push_back(centro->wallMs);
        windowMs.push_back(window->wallMs);
        ratios.push_back(centro->wallMs / window->wallMs);
        centroCpuMs.push_back(centro->cpuMs);
        windowCpuMs.push_back(window->cpuMs);
        cpuRatios.push_back(centro->cpuMs / window->cpuMs);
    }
    state.counters["centro_ms"] = median(centroMs);
    state.counters["window_ms"] = median(windowMs);
    state.counters["ratio"] = median(ratios);
    state.counters["ratio_min"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["ratio_max"] = *std::max_element(ratios.begin(), ratios.end());
    state.counters["centro_cpu_ms"] = median(centroCpuMs);
    state.counters["window_cpu_ms"] = median(windowCpuMs);
    state.counters["cpu_ratio"] = median(cpuRatios);
}

BENCHMARK(BM_StartToFirstFrame)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
