// SPDX-License-Identifier: Apache-2.0
// The clients list of a centre of 10,000 appearing over a slow link: the application's own
// ClientsService call (the frame, libcurl, revalidation and the reader, as the screen uses them)
// against centro-server, once directly on loopback and once through a proxy of this
// benchmark's own that holds each direction to 10 Mbit/s and adds 20 ms each way.
//
// "first" is an appearance with no answer kept by the application (its kept answers dropped,
// as at sign-in), so the whole list comes, gzip-compressed; "second" follows it, revalidated
// with If-None-Match and answered 304. Both go on the connection kept alive from the one
// before, as after sign-in. The proxy ends TCP on either side on loopback, so the sender's
// slow start over the link's round trip is not played: a real line would add round trips to
// a first appearance on a connection idle for a while. Each iteration runs the four in a fixed
// order; the counters are the medians of their wall times, the application's CPU time of the link's
// appearances (the server is the real centro-server, a child process) and the bounds:
//   second <= 1.3 x (round trip + local second)
//   first  <= 1.3 x (round trip + compressed bytes / bandwidth + local first)

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/common/SideBySide.h"
#include "bench/link/LinkProxy.h"
#include "bench/server/LoadGenerator.h"
#include "bench/server/SeededCentre.h"
#include "server/storage/OpenDatabase.h"
#include "services/ClientsService.h"
#include "services/KeptAnswers.h"
#include "tests/server/support/ServerProcess.h"

namespace {

constexpr double linkBitsPerSecond = 10e6;
constexpr std::chrono::milliseconds oneWay{20};
constexpr int clientsOfCentre = 10000;

std::string folder;

void pointAt(int port) {
    setenv("CENTRO_BACKEND_URL", ("http://127.0.0.1:" + std::to_string(port)).c_str(), 1);
}

void BM_ClientsListOverALink(benchmark::State& state) {
    std::string error;
    std::optional<SeededCentre> centre;
    if (const auto database = openDatabase(folder + "/link.sqlite3", error)) {
        centre = seedCentre(*database, clientsOfCentre);
    }
    if (!centre) {
        state.SkipWithError("the centre cannot be written");
        return;
    }
    // The application sends no session token here (no keychain in the benchmark): the server
    // trusts idUsuario. Its answer cache is of the default size.
    const auto server = ServerProcess::start(
        {"--database", folder + "/link.sqlite3", "--trust-user-header"}, {}, error);
    if (!server) {
        state.SkipWithError(error.c_str());
        return;
    }
    const LinkProxy link(server->port(), linkBitsPerSecond, oneWay);
    if (link.port() < 0) {
        state.SkipWithError("the link cannot listen");
        return;
    }
    const std::string headers = "idUsuario: " + std::to_string(centre->manager) + "\r\n";
    const std::string path = "/api/abonados/centro/" + std::to_string(centre->centre);
    const std::size_t compressed =
        fetchBody(server->port(), getRequest(path, headers + "Accept-Encoding: gzip\r\n")).size();

    bool whole = true;
    const auto appear = [&] {
        return side_by_side::measure([&] {
            const auto clients =
                ClientsService::getClientsCenter(CenterId(centre->centre), UserId(centre->manager));
            whole = whole && clients && static_cast<int>(clients->size()) == clientsOfCentre;
        });
    };
    std::vector<double> localFirst, localSecond, linkFirst, linkSecond, linkFirstCpu, linkSecondCpu;
    for (auto _ : state) {
        pointAt(server->port());
        KeptAnswers::dropAll();
        localFirst.push_back(appear().wall);
        localSecond.push_back(appear().wall);
        pointAt(link.port());
        KeptAnswers::dropAll();
        const side_by_side::Cost first = appear();
        const side_by_side::Cost second = appear();
        linkFirst.push_back(first.wall);
        linkFirstCpu.push_back(first.cpu);
        linkSecond.push_back(second.wall);
        linkSecondCpu.push_back(second.cpu);
        state.SetIterationTime(first.wall + second.wall);
        if (!whole) {
            state.SkipWithError("the list did not come whole");
            return;
        }
    }
    using side_by_side::median;
    const double roundTrip = 2 * std::chrono::duration<double>(oneWay).count();
    const double wire = static_cast<double>(compressed) * 8 / linkBitsPerSecond;
    const double ms = 1000;
    state.counters["compressed_bytes"] = static_cast<double>(compressed);
    state.counters["local_first_ms"] = median(localFirst) * ms;
    state.counters["local_second_ms"] = median(localSecond) * ms;
    state.counters["first_ms"] = median(linkFirst) * ms;
    state.counters["first_cpu_ms"] = median(linkFirstCpu) * ms;
    state.counters["first_bound_ms"] = 1.3 * (roundTrip + wire + median(localFirst)) * ms;
    state.counters["second_ms"] = median(linkSecond) * ms;
    state.counters["second_cpu_ms"] = median(linkSecondCpu) * ms;
    state.counters["second_bound_ms"] = 1.3 * (roundTrip + median(localSecond)) * ms;
}

}  // namespace

BENCHMARK(BM_ClientsListOverALink)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    folder =
        (std::filesystem::temp_directory_path() / ("centro-link-bench-" + std::to_string(getpid())))
            .string();
    std::filesystem::create_directories(folder);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(folder);
    return 0;
}
