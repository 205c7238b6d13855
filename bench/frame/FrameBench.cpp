// SPDX-License-Identifier: Apache-2.0
// Cost of one backend exchange through the request frame (HttpSession thread, the caller's wait,
// JSON reading) next to the least libcurl can do: one easy handle performing the same request on
// the caller's thread. Both talk to the same loopback test backend, which runs in a process of
// its own, over a kept-alive connection, one request at a time.
//
// Each iteration runs a burst of exchanges of each kind, the order of the two bursts swapped from
// one iteration to the next. The argument is the pause after each exchange in microseconds: 0 for
// exchanges back to back, 2000 for a caller that does something else between exchanges (as a
// screen does). Wall time counts the exchanges alone; CPU time is this process's, all threads,
// over the exchanges and their pauses, so that work a thread does after an answer is counted.
//
// The frame hands each exchange to the session's thread and waits to be handed the answer back.
// The HandOffs benchmarks measure what those two hand-offs alone cost on this machine: the same
// bare loop, its exchanges performed by a thread of its own that sleeps until it is handed one,
// beside the bare loop on the caller's thread. The FrameOverHandOffs benchmarks put the frame
// beside that handed-over loop: what the frame costs beyond the hand-offs.
//
// The screens make their calls on the UI thread with the toolkit's waiter installed, which waits
// in Qt's event dispatcher (the windows repaint meanwhile) instead of on the answer signal alone:
// the OnScreen benchmarks run the flag exchange that way, beside the same bare loop.

#include "bench/common/BackendProcess.h"
#include "bench/common/SideBySide.h"
#include "model/IdAnswer.h"
#include "screens/toolkit/ScreenWaiter.h"
#include "services/AnswerSignal.h"
#include "services/RequestFrame.h"
#include "tests/support/TestBackend.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <QApplication>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

using side_by_side::Cost;
using side_by_side::processCpuSeconds;

constexpr const char* path = "/api/centros/usuario/7";
constexpr const char* answer = R"({"idUsuario": 7, "idCentro": 3})";
constexpr int burst = 20;
std::string backendUrl;

std::size_t collect(char* data, std::size_t size, std::size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

class BareCurl {
public:
    BareCurl() : easy(curl_easy_init()), url(backendUrl + path) {
        for (const char* header :
             {"Content-Type: application/json", "idUsuario: 7", "Accept:", "Expect:"})
            headers = curl_slist_append(headers, header);
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, collect);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    }
    ~BareCurl() {
        curl_slist_free_all(headers);
        curl_easy_cleanup(easy);
    }

    bool exchange() {
        body.clear();
        long status = 0;
        return curl_easy_perform(easy) == CURLE_OK &&
               curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK &&
               status == 200;
    }

private:
    CURL* easy;
    std::string url;
    curl_slist* headers = nullptr;
    std::string body;
};

// The bare loop's exchange performed by a thread of its own, handed over as the frame hands
// over: the thread sleeps in poll on an eventfd that the caller writes to, and the caller sleeps
// on an AnswerSignal that the thread releases once the exchange has ended.
class HandedCurl {
public:
    HandedCurl() : wakeFd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)), thread([this] { run(); }) {}
    ~HandedCurl() {
        stopping.store(true);
        wake();
        thread.join();
        close(wakeFd);
    }

    bool exchange() {
        AnswerSignal done;
        handed.store(&done, std::memory_order_release);
        wake();
        done.acquire();
        return succeeded;
    }

private:
    int wakeFd;
    std::atomic<AnswerSignal*> handed{nullptr};
    std::atomic<bool> stopping{false};
    bool succeeded = false;  // written before the release, read after the wait
    std::thread thread;

    void wake() {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(wakeFd, &one, sizeof one);
    }

    void run() {
        BareCurl bare;
        for (;;) {
            pollfd woken{wakeFd, POLLIN, 0};
            poll(&woken, 1, -1);
            std::uint64_t count = 0;
            [[maybe_unused]] const ssize_t drained = read(wakeFd, &count, sizeof count);
            if (stopping.load()) return;
            if (AnswerSignal* done = handed.exchange(nullptr, std::memory_order_acquire)) {
                succeeded = bare.exchange();
                done->release();
            }
        }
    }
};

bool frameFlagExchange() {
    return RequestFrame::exchange(
        FrameRequest::to(api::getCenter, {UserId(7)}).actingUser(UserId(7)), false,
        {.succeeded = [](bool& done) { done = true; }});
}

bool frameReadingExchange() {
    return RequestFrame::exchange(
               FrameRequest::to(api::getCenter, {UserId(7)}).actingUser(UserId(7)), std::int64_t{0},
               {}, readIdCentroAnswer) == 3;
}

// A burst of exchanges, each followed by the pause: wall time of the exchanges alone, CPU time
// of the whole burst. False in `ok` when an exchange failed.
template <class Exchange>
Cost runBurst(Exchange&& exchange, std::chrono::microseconds pause, bool& ok) {
    Cost cost;
    const double cpuBefore = processCpuSeconds();
    for (int i = 0; i < burst; ++i) {
        const auto before = std::chrono::steady_clock::now();
        ok = exchange() && ok;
        cost.wall +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
        if (pause.count() > 0) std::this_thread::sleep_for(pause);
    }
    cost.cpu = processCpuSeconds() - cpuBefore;
    cost.wall /= burst;
    cost.cpu /= burst;
    return cost;
}

// The application object the screens' waiter needs, made for the first OnScreen benchmark (they
// run last), so that the other benchmarks run in a process without one.
void installScreenWaiter() {
    static int argc = 1;
    static char name[] = "frame_bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(argc, argv);
    ScreenWaiter::install();
}

// `Ours` against `Peer`, both with the benchmark's pause, under the given names.
template <class Ours, class Peer>
void runSideBySide(benchmark::State& state, const char* ours, const char* peer, Ours&& oursExchange,
                   Peer&& peerExchange) {
    const std::chrono::microseconds pause(state.range(0));
    side_by_side::Pairs pairs(ours, peer, "us");
    bool ok = true;
    for (auto _ : state) {
        side_by_side::runPair(
            state, pairs, [&] { return runBurst(oursExchange, pause, ok); },
            [&] { return runBurst(peerExchange, pause, ok); });
        if (!ok) {
            state.SkipWithError("an exchange failed");
            return;
        }
    }
    pairs.report(state);
}

template <bool (*Frame)(), bool onScreen = false>
void BM_Exchange(benchmark::State& state) {
    if (onScreen) installScreenWaiter();
    BareCurl bare;
    runSideBySide(state, "frame", "bare", Frame, [&] { return bare.exchange(); });
}

void BM_HandOffs(benchmark::State& state) {
    HandedCurl handed;
    BareCurl bare;
    runSideBySide(
        state, "handed", "bare", [&] { return handed.exchange(); },
        [&] { return bare.exchange(); });
}

void BM_FrameOverHandOffs(benchmark::State& state) {
    HandedCurl handed;
    runSideBySide(state, "frame", "handed", frameFlagExchange, [&] { return handed.exchange(); });
}

void BM_FlagExchange(benchmark::State& state) { BM_Exchange<frameFlagExchange>(state); }
void BM_ReadingExchange(benchmark::State& state) { BM_Exchange<frameReadingExchange>(state); }
void BM_FlagExchangeOnScreen(benchmark::State& state) {
    BM_Exchange<frameFlagExchange, true>(state);
}

// 50 iterations: 1,000 exchanges of each kind per run, about 5 s with the pause.
BENCHMARK(BM_FlagExchange)->ArgName("pause_us")->Arg(0)->Arg(2000)->Iterations(50)->UseManualTime();
BENCHMARK(BM_ReadingExchange)
    ->ArgName("pause_us")
    ->Arg(0)
    ->Arg(2000)
    ->Iterations(50)
    ->UseManualTime();
BENCHMARK(BM_HandOffs)->ArgName("pause_us")->Arg(0)->Arg(2000)->Iterations(50)->UseManualTime();
BENCHMARK(BM_FrameOverHandOffs)
    ->ArgName("pause_us")
    ->Arg(0)
    ->Arg(2000)
    ->Iterations(50)
    ->UseManualTime();
BENCHMARK(BM_FlagExchangeOnScreen)
    ->ArgName("pause_us")
    ->Arg(0)
    ->Arg(2000)
    ->Iterations(50)
    ->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
    BackendProcess backend([](TestBackend& server) { server.on("GET", path).reply(200, answer); });
    if (backend.url().empty()) return 1;
    backendUrl = backend.url();
    setenv("CENTRO_BACKEND_URL", backendUrl.c_str(), 1);
    curl_global_init(CURL_GLOBAL_DEFAULT);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    curl_global_cleanup();
    return 0;
}
