// Cost of one backend exchange through the request frame (HttpSession thread, semaphore wait,
// JSON reading) next to the least libcurl can do: one easy handle performing the same request in
// a loop on the caller's thread. Both talk to the same loopback test backend, one request at a
// time, over a kept-alive connection.

#include "model/IdAnswer.h"
#include "services/RequestFrame.h"
#include "tests/support/TestBackend.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <string>

namespace {

TestBackend* backend = nullptr;
constexpr const char* path = "/api/centros/usuario/7";
constexpr const char* answer = R"({"idUsuario": 7, "idCentro": 3})";

std::size_t collect(char* data, std::size_t size, std::size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

void BM_BareCurlEasyLoop(benchmark::State& state) {
    CURL* easy = curl_easy_init();
    const std::string url = backend->url() + path;
    curl_slist* headers = nullptr;
    for (const char* header :
         {"Content-Type: application/json", "idUsuario: 7", "Accept:", "Expect:"})
        headers = curl_slist_append(headers, header);
    std::string body;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    for (auto _ : state) {
        body.clear();
        long status = 0;
        if (curl_easy_perform(easy) != CURLE_OK ||
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK || status != 200) {
            state.SkipWithError("bare exchange failed");
            break;
        }
        benchmark::DoNotOptimize(body.data());
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(easy);
}

void BM_FrameFlagExchange(benchmark::State& state) {
    for (auto _ : state) {
        const bool ok = RequestFrame::exchange(
            FrameRequest::to(api::getCenter, {UserId(7)}).actingUser(UserId(7)), false,
            {.succeeded = [](bool& done) { done = true; }});
        if (!ok) {
            state.SkipWithError("frame exchange failed");
            break;
        }
    }
}

void BM_FrameReadingExchange(benchmark::State& state) {
    for (auto _ : state) {
        const std::int64_t id = RequestFrame::exchange(
            FrameRequest::to(api::getCenter, {UserId(7)}).actingUser(UserId(7)), std::int64_t{0},
            {}, readIdCentroAnswer);
        if (id != 3) {
            state.SkipWithError("frame exchange failed");
            break;
        }
    }
}

BENCHMARK(BM_BareCurlEasyLoop)->UseRealTime();
BENCHMARK(BM_FrameFlagExchange)->UseRealTime();
BENCHMARK(BM_FrameReadingExchange)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    {
        TestBackend server;
        server.on("GET", path).reply(200, answer);
        server.useAsBackend();
        backend = &server;
        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        backend = nullptr;
    }
    curl_global_cleanup();
    return 0;
}
