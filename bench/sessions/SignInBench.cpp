// SPDX-License-Identifier: Apache-2.0
// Sign-in against the real centro-server process on a fresh SQLite database, over loopback:
//
// - SignIn/KnownVersusUnknownAddress: 20 wrong passwords for 20 registered addresses and 20
//   sign-ins of addresses nobody registered, interleaved; the medians of each (wall time of the
//   exchange, and the server process's CPU time from /proc), and their ratio, which should be
//   near 1: an unknown address must not answer faster. A right password and an attempt on a
//   locked address beside them.
// - SignIn/Parallel64Wrong/*: 64 wrong sign-ins sent at once, for one address or for 64
//   addresses; the server's resident memory before, its peak during them (VmHWM, reset before)
//   and after, from /proc.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include <sys/types.h>
#include <unistd.h>

#include "tests/server/support/ApiClient.h"
#include "tests/server/support/ServerProcess.h"
#include "tests/support/WireSamples.h"

namespace {

constexpr int samples = 20;
using Clock = std::chrono::steady_clock;

// The server process's CPU time so far, in milliseconds: the time on a processor of each of its
// threads, from /proc/PID/task/*/schedstat (nanoseconds, unlike the clock ticks of /proc/PID/stat).
double processCpuMilliseconds(pid_t pid) {
    double nanoseconds = 0;
    std::error_code ignored;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks, ignored)) {
        std::ifstream file(task.path() / "schedstat");
        unsigned long long onCpu = 0;
        if (file >> onCpu) nanoseconds += static_cast<double>(onCpu);
    }
    return nanoseconds / 1e6;
}

// A line of /proc/PID/status such as "VmRSS:  12345 kB", in MiB.
double statusMebibytes(pid_t pid, const std::string& name) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(file, line);) {
        if (line.rfind(name + ":", 0) == 0) return std::stod(line.substr(name.size() + 1)) / 1024.0;
    }
    return -1;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// A centro-server of its own, on a database in a folder of its own.
struct Server {
    Server() {
        folder =
            std::filesystem::temp_directory_path() /
            ("centro-sign-in-bench-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(folder);
        std::string failure;
        process =
            ServerProcess::start({"--database", (folder / "db.sqlite3").string()}, {}, failure);
        if (!process) error = failure;
    }
    ~Server() {
        process.reset();
        std::filesystem::remove_all(folder);
    }

    // A manager with credentials; false when the server refused.
    bool addManager(ApiClient& api, const std::string& email, const std::string& password) {
        const ApiAnswer user = api.post("/api/usuarios/crear", Forms::user(), std::nullopt);
        if (user.status != 200) return false;
        const auto id = user.json().at("idUsuario").get<std::int64_t>();
        return api.post("/api/credenciales/crear", Forms::credentials(email, password), id)
                   .status == 200;
    }

    static inline int counter = 0;
    std::filesystem::path folder;
    std::unique_ptr<ServerProcess> process;
    std::string error;
};

// One sign-in: its status, its wall time and the server's CPU time it took.
struct Timed {
    int status = 0;
    double wallMs = 0;
    double cpuMs = 0;
};

Timed signIn(ApiClient& api, pid_t pid, const std::string& email, const std::string& password) {
    const double cpuBefore = processCpuMilliseconds(pid);
    const auto start = Clock::now();
    const ApiAnswer answer =
        api.post("/api/credenciales/login", Forms::credentials(email, password), std::nullopt);
    const double wall = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    return {answer.status, wall, processCpuMilliseconds(pid) - cpuBefore};
}

void knownVersusUnknown(benchmark::State& state) {
    Server server;
    if (!server.process) {
        state.SkipWithError(server.error.c_str());
        return;
    }
    const pid_t pid = server.process->pid();
    ApiClient api(server.process->port());
    for (int index = 0; index < samples; ++index) {
        if (!server.addManager(api, "gestor" + std::to_string(index) + "@centro.example",
                               "la-buena")) {
            state.SkipWithError("a manager could not be added");
            return;
        }
    }
    // An address locked by 5 failures.
    for (int attempt = 0; attempt < 5; ++attempt) {
        signIn(api, pid, "cerrada@centro.example", "mala");
    }

    std::vector<double> known, unknown, right, locked, knownCpu, unknownCpu, rightCpu, lockedCpu;
    int unexpected = 0;
    const auto take = [&](const Timed& timed, int status, std::vector<double>& wall,
                          std::vector<double>& cpu) {
        unexpected += timed.status != status;
        wall.push_back(timed.wallMs);
        cpu.push_back(timed.cpuMs);
    };
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int index = 0; index < samples; ++index) {
            const std::string n = std::to_string(index);
            // Each address fails once only: the count of failures never locks it here.
            take(signIn(api, pid, "gestor" + n + "@centro.example", "mala"), 401, known, knownCpu);
            take(signIn(api, pid, "nadie" + n + "@centro.example", "mala"), 401, unknown,
                 unknownCpu);
            take(signIn(api, pid, "gestor0@centro.example", "la-buena"), 200, right, rightCpu);
            take(signIn(api, pid, "cerrada@centro.example", "mala"), 429, locked, lockedCpu);
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.counters["known_ms"] = median(known);
    state.counters["unknown_ms"] = median(unknown);
    state.counters["unknown_per_known"] = median(unknown) / median(known);
    state.counters["right_ms"] = median(right);
    state.counters["locked_ms"] = median(locked);
    state.counters["known_cpu_ms"] = median(knownCpu);
    state.counters["unknown_cpu_ms"] = median(unknownCpu);
    state.counters["unknown_per_known_cpu"] = median(unknownCpu) / median(knownCpu);
    state.counters["right_cpu_ms"] = median(rightCpu);
    state.counters["locked_cpu_ms"] = median(lockedCpu);
    state.counters["unexpected_statuses"] = unexpected;
}

void parallelWrong(benchmark::State& state, bool oneAddress) {
    Server server;
    if (!server.process) {
        state.SkipWithError(server.error.c_str());
        return;
    }
    const pid_t pid = server.process->pid();
    ApiClient api(server.process->port());
    if (!server.addManager(api, "objetivo@centro.example", "la-buena")) {
        state.SkipWithError("the manager could not be added");
        return;
    }
    constexpr int attempts = 64;
    for (auto _ : state) {
        const double before = statusMebibytes(pid, "VmRSS");
        std::ofstream("/proc/" + std::to_string(pid) + "/clear_refs") << "5";  // resets VmHWM
        std::vector<int> statuses(attempts);
        std::vector<std::thread> threads;
        std::latch go(attempts);
        const auto start = Clock::now();
        for (int index = 0; index < attempts; ++index) {
            threads.emplace_back([&, index] {
                httplib::Client http("127.0.0.1", server.process->port());
                http.set_read_timeout(120, 0);
                const std::string email =
                    oneAddress ? "objetivo@centro.example"
                               : "objetivo" + std::to_string(index) + "@centro.example";
                go.arrive_and_wait();
                const auto answer =
                    http.Post("/api/credenciales/login", Forms::credentials(email, "mala").dump(),
                              "application/json");
                statuses[static_cast<std::size_t>(index)] = answer ? answer->status : -1;
            });
        }
        for (std::thread& thread : threads) thread.join();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        state.counters["rss_before_mib"] = before;
        state.counters["rss_peak_mib"] = statusMebibytes(pid, "VmHWM");
        state.counters["rss_after_mib"] = statusMebibytes(pid, "VmRSS");
        state.counters["answered_401"] = static_cast<double>(std::ranges::count(statuses, 401));
        state.counters["answered_429"] = static_cast<double>(std::ranges::count(statuses, 429));
        state.counters["answered_503"] = static_cast<double>(std::ranges::count(statuses, 503));
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("SignIn/KnownVersusUnknownAddress", knownVersusUnknown)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    for (const bool oneAddress : {true, false}) {
        benchmark::RegisterBenchmark(
            oneAddress ? "SignIn/Parallel64Wrong/OneAddress" : "SignIn/Parallel64Wrong/64Addresses",
            [oneAddress](benchmark::State& state) { parallelWrong(state, oneAddress); })
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
