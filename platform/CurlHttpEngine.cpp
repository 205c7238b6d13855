// SPDX-License-Identifier: Apache-2.0
#include "platform/HttpEngine.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;

// An easy handle and what its options were last set for. A request of the same method, CA and
// headers as the one before it on this handle sets only the options that change from one
// request to the next (URL, body, where the answer goes), as a loop of curl_easy_perform does;
// any other is set up afresh.
struct KeptHandle {
    CURL* easy = nullptr;
    std::optional<std::string> method;  // the method the options are set for; none: defaults
    std::string extraCa;
    std::vector<HttpHeader> headerSource;  // what `headers` was made of
    curl_slist* headers = nullptr;

    void release() {
        curl_slist_free_all(headers);
        headers = nullptr;
        curl_easy_cleanup(easy);
        easy = nullptr;
    }
};

// One request on its way: owns everything libcurl points into while it runs.
struct Transfer {
    HttpRequest request;
    HttpSession::Completion completion;
    std::string extraCa;
    KeptHandle handle;
    std::string received;
    std::vector<HttpHeader> receivedHeaders;  // of the last answer head so far
    Clock::time_point started;
    Clock::time_point due;            // when a delayed request is to start
    bool bodilessStatus = false;      // the answer's status allows no body (204, 304)
    std::size_t announcedLength = 0;  // the answer's Content-Length, 0 when it gave none

    Clock::time_point deadline() const { return started + request.timeout; }
};

std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* target) {
    auto* transfer = static_cast<Transfer*>(target);
    HttpResponse::append(transfer->received, std::string_view(data, size * count),
                         transfer->announcedLength);
    return size * count;
}

// Keeps the header lines of the answer (of the last head, after a 100 Continue). An answer
// whose status allows no body but that announces one is no valid answer: its body's
// bytes would stay on the connection and be read as the start of the next answer. Refusing the
// header ends the transfer without a response and closes its connection.
std::size_t checkHeader(char* data, std::size_t size, std::size_t count, void* target) {
    auto* transfer = static_cast<Transfer*>(target);
    const std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        const std::size_t space = line.find(' ');
        const std::string_view code =
            space == std::string_view::npos ? "" : line.substr(space + 1, 3);
        transfer->bodilessStatus = code == "204" || code == "304";
        transfer->announcedLength = 0;
        transfer->receivedHeaders.clear();
        return size * count;
    }
    if (const std::size_t colon = line.find(':'); colon != std::string_view::npos) {
        std::string_view value = line.substr(colon + 1);
        const std::size_t first = value.find_first_not_of(" \t");
        value = first == std::string_view::npos ? std::string_view() : value.substr(first);
        while (!value.empty() && (value.back() == '\r' || value.back() == '\n' ||
                                  value.back() == ' ' || value.back() == '\t'))
            value.remove_suffix(1);
        transfer->receivedHeaders.push_back(
            {std::string(line.substr(0, colon)), std::string(value)});
    }
    if (line.size() > 15 && curl_strnequal(line.data(), "Content-Length:", 15)) {
        const std::string_view value = line.substr(15);
        if (transfer->bodilessStatus &&
            value.find_first_not_of(" \t\r\n0") != std::string_view::npos)
            return 0;
        const std::size_t digits = value.find_first_not_of(" \t");
        if (digits != std::string_view::npos)
            std::from_chars(value.data() + digits, value.data() + value.size(),
                            transfer->announcedLength);
    }
    return size * count;
}

bool hasHeader(const std::vector<HttpHeader>& headers, std::string_view name) {
    for (const auto& header : headers) {
        if (header.name.size() == name.size() &&
            curl_strnequal(header.name.c_str(), name.data(), name.size()))
            return true;
    }
    return false;
}

void runCompletion(Transfer& transfer, std::optional<HttpResponse> response) {
    try {
        transfer.completion(std::move(response));
    } catch (...) {
        // A completion that throws must not take the session thread down with it.
    }
}

}  // namespace

// The session's engine: one thread running a libcurl multi handle.
class CurlHttpEngine final : public HttpEngine {
public:
    CurlHttpEngine() {
        // NOLINTBEGIN(cppcoreguidelines-prefer-member-initializer): libcurl's global set-up
        // comes first, and the members are initialised before the constructor's body.
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi = curl_multi_init();
        wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        // NOLINTEND(cppcoreguidelines-prefer-member-initializer)
        thread = std::thread([this] { run(); });
    }
    CurlHttpEngine(const CurlHttpEngine&) = delete;
    CurlHttpEngine& operator=(const CurlHttpEngine&) = delete;

    ~CurlHttpEngine() override {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake();
        thread.join();
        for (KeptHandle& handle : idle) handle.release();
        curl_multi_cleanup(multi);
        if (wakeFd >= 0) close(wakeFd);
        curl_global_cleanup();
    }

    void start(HttpRequest request, HttpSession::Completion completion) override {
        auto transfer = std::make_unique<Transfer>();
        transfer->request = std::move(request);
        transfer->completion = std::move(completion);
        if (const char* ca = std::getenv("CENTRO_BACKEND_CA")) transfer->extraCa = ca;
        enqueue(std::move(transfer));
    }

private:
    std::mutex mutex;
    std::vector<std::unique_ptr<Transfer>> queued;  // guarded by mutex
    bool stopping = false;                          // guarded by mutex

    CURLM* multi = nullptr;
    // Wakes the session's thread from its poll: an eventfd costs one write and one read per
    // request, where libcurl's own wake-up (a socket pair) costs a send and two receives. Without
    // one (no descriptor left), libcurl's is used.
    int wakeFd = -1;
    // Session thread only: transfers in flight and easy handles kept for reuse.
    std::unordered_map<CURL*, std::unique_ptr<Transfer>> running;
    std::vector<std::unique_ptr<Transfer>> delayed;  // waiting for their start
    std::vector<KeptHandle> idle;
    std::thread thread;

    void enqueue(std::unique_ptr<Transfer> transfer) {
        std::unique_ptr<Transfer> refused;
        {
            std::lock_guard lock(mutex);
            if (stopping) {
                refused = std::move(transfer);
            } else {
                queued.push_back(std::move(transfer));
            }
        }
        if (refused) {
            runCompletion(*refused, std::nullopt);
            return;
        }
        wake();
    }

    void wake() {
        const std::uint64_t one = 1;
        if (wakeFd < 0 || write(wakeFd, &one, sizeof one) != sizeof one) curl_multi_wakeup(multi);
    }

    // Sleeps until a transfer's socket is ready, wake() is called or `timeoutMs` has passed.
    void sleep(int timeoutMs) {
        curl_waitfd waked{wakeFd, CURL_WAIT_POLLIN, 0};
        curl_multi_poll(multi, wakeFd < 0 ? nullptr : &waked, wakeFd < 0 ? 0 : 1, timeoutMs,
                        nullptr);
        std::uint64_t count = 0;
        if (waked.revents & CURL_WAIT_POLLIN) {
            [[maybe_unused]] const ssize_t drained = read(wakeFd, &count, sizeof count);
        }
    }

    void run() {
        for (;;) {
            std::vector<std::unique_ptr<Transfer>> arrived;
            bool stop;
            {
                std::lock_guard lock(mutex);
                arrived.swap(queued);
                stop = stopping;
            }
            if (stop) {
                for (auto& transfer : arrived) runCompletion(*transfer, std::nullopt);
                for (auto& transfer : delayed) runCompletion(*transfer, std::nullopt);
                delayed.clear();
                abandonRunning();
                return;
            }
            for (auto& transfer : arrived) {
                if (transfer->request.delay.count() > 0) {
                    transfer->due = Clock::now() + transfer->request.delay;
                    delayed.push_back(std::move(transfer));
                } else {
                    begin(std::move(transfer));
                }
            }
            const int untilDue = beginDue();
            int active = 0;
            curl_multi_perform(multi, &active);
            collectFinished();
            // Until a transfer's socket is ready, a request is queued, the next silent
            // transfer is due or a delayed one is to start.
            sleep(std::min(expireSilent(), untilDue));
        }
    }

    KeptHandle takeHandle() {
        KeptHandle handle;
        if (idle.empty()) {
            handle.easy = curl_easy_init();
        } else {
            handle = std::exchange(idle.back(), {});
            idle.pop_back();
        }
        return handle;
    }

    // The options of a request's method and CA, and those every request has.
    static void setUp(CURL* easy, const HttpRequest& request, const std::string& extraCa) {
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, appendBody);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, checkHeader);
        // Decodes what the server compressed; the request asks for it only by a header of its
        // own (headerList).
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!extraCa.empty()) {
            // Replaces the default bundle file; the system's certificate folder stays trusted.
            curl_easy_setopt(easy, CURLOPT_CAINFO, extraCa.c_str());
        }
        if (request.method == "GET") {
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        } else {
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            if (request.method != "POST")
                curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        }
    }

    // The header list of `headers`, each as given, and the three libcurl would add on its own
    // removed (an empty value does that) unless given.
    static curl_slist* headerList(const std::vector<HttpHeader>& headers) {
        curl_slist* list = nullptr;
        for (const auto& header : headers) {
            // "Name;" is libcurl's way to send a header with an empty value.
            std::string line = header.name + (header.value.empty() ? ";" : ": " + header.value);
            list = curl_slist_append(list, line.c_str());
        }
        if (!hasHeader(headers, "Accept")) list = curl_slist_append(list, "Accept:");
        if (!hasHeader(headers, "Expect")) list = curl_slist_append(list, "Expect:");
        if (!hasHeader(headers, "Accept-Encoding"))
            list = curl_slist_append(list, "Accept-Encoding:");
        return list;
    }

    void begin(std::unique_ptr<Transfer> transfer) {
        transfer->handle = takeHandle();
        KeptHandle& handle = transfer->handle;
        CURL* const easy = handle.easy;
        if (!easy) {
            runCompletion(*transfer, std::nullopt);
            return;
        }
        const HttpRequest& request = transfer->request;
        if (handle.method != request.method || handle.extraCa != transfer->extraCa) {
            if (handle.method) curl_easy_reset(easy);  // a new handle has the defaults already
            setUp(easy, request, transfer->extraCa);
            handle.method = request.method;
            handle.extraCa = transfer->extraCa;
            handle.headerSource.clear();
            curl_slist_free_all(handle.headers);
            handle.headers = nullptr;
        }
        if (!handle.headers || handle.headerSource != request.headers) {
            curl_slist_free_all(handle.headers);
            handle.headers = headerList(request.headers);
            handle.headerSource = request.headers;
            curl_easy_setopt(easy, CURLOPT_HTTPHEADER, handle.headers);
        }
        curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
        if (request.method != "GET") {
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(request.body.size()));
        }
        transfer->started = Clock::now();

        if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
            finish(std::move(transfer), std::nullopt);
            return;
        }
        running.emplace(easy, std::move(transfer));
    }

    // Begins the delayed transfers whose start has come; returns how long the loop may wait
    // before the next one's.
    int beginDue() {
        const Clock::time_point now = Clock::now();
        Clock::time_point next = now + std::chrono::minutes(1);
        std::vector<std::unique_ptr<Transfer>> due;
        for (auto entry = delayed.begin(); entry != delayed.end();) {
            if ((*entry)->due <= now) {
                due.push_back(std::move(*entry));
                entry = delayed.erase(entry);
            } else {
                next = std::min(next, (*entry)->due);
                ++entry;
            }
        }
        for (auto& transfer : due) begin(std::move(transfer));
        return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(next - now).count());
    }

    // Ends, without a response, every transfer that has run for its timeout (connecting
    // included); returns how long the loop may wait before the next one is due.
    int expireSilent() {
        const Clock::time_point now = Clock::now();
        Clock::time_point next = now + std::chrono::minutes(1);
        for (auto entry = running.begin(); entry != running.end();) {
            if (entry->second->deadline() <= now) {
                CURL* easy = entry->first;
                std::unique_ptr<Transfer> transfer = std::move(entry->second);
                entry = running.erase(entry);
                curl_multi_remove_handle(multi, easy);
                finish(std::move(transfer), std::nullopt);
                continue;
            }
            next = std::min(next, entry->second->deadline());
            ++entry;
        }
        auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - now);
        return static_cast<int>(wait.count());
    }

    void collectFinished() {
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            CURL* easy = message->easy_handle;
            std::optional<HttpResponse> response;
            auto found = running.find(easy);
            if (found == running.end()) continue;
            std::unique_ptr<Transfer> transfer = std::move(found->second);
            running.erase(found);
            if (message->data.result == CURLE_OK) {
                long status = 0;
                curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
                if (status != 0)
                    response = HttpResponse{status, std::move(transfer->received),
                                            std::move(transfer->receivedHeaders)};
            }
            curl_multi_remove_handle(multi, easy);
            finish(std::move(transfer), std::move(response));
        }
    }

    void finish(std::unique_ptr<Transfer> transfer, std::optional<HttpResponse> response) {
        idle.push_back(std::exchange(transfer->handle, {}));
        runCompletion(*transfer, std::move(response));
    }

    void abandonRunning() {
        for (auto& [easy, transfer] : running) {
            curl_multi_remove_handle(multi, easy);
            transfer->handle.release();
            runCompletion(*transfer, std::nullopt);
        }
        running.clear();
    }
};

// Which base URLs the application may talk to (BackendUrl.h), by libcurl's URL parser.
namespace {

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

struct CurlText {
    char* text = nullptr;
    CurlText() = default;
    CurlText(const CurlText&) = delete;
    CurlText& operator=(const CurlText&) = delete;
    ~CurlText() { curl_free(text); }
};

bool isLoopbackHost(std::string host) {
    if (curl_strequal(host.c_str(), "localhost")) return true;
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
        in6_addr v6{};
        return inet_pton(AF_INET6, host.c_str(), &v6) == 1 &&
               std::memcmp(&v6, &in6addr_loopback, sizeof v6) == 0;
    }
    return false;
}

}  // namespace

extern "C" bool centroAcceptsBackendUrl(const char* url) {
    std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
    if (!parsed) return false;
    if (curl_url_set(parsed.get(), CURLUPART_URL, url, 0) != CURLUE_OK) return false;
    CurlText scheme, host;
    if (curl_url_get(parsed.get(), CURLUPART_SCHEME, &scheme.text, 0) != CURLUE_OK ||
        curl_url_get(parsed.get(), CURLUPART_HOST, &host.text, 0) != CURLUE_OK)
        return false;
    if (curl_strequal(scheme.text, "https")) return true;
    return curl_strequal(scheme.text, "http") && isLoopbackHost(host.text);
}

extern "C" HttpEngine* centroCreateHttpEngine() { return new CurlHttpEngine; }
