#include "server/http/HttpFrontEnd.h"

#include <sys/socket.h>
#include <chrono>

#include <nlohmann/json.hpp>

#include "server/http/RequestLog.h"
#include "server/http/ServerExchange.h"

namespace {

using Clock = std::chrono::steady_clock;

// When the request on this worker thread was read; a worker serves one request at a time.
thread_local Clock::time_point requestStart;

// cpp-httplib listens with a backlog of 5; a burst of new connections beyond that would wait
// for the peer's SYN retry. listen() on a listening socket only widens its queue.
class WideBacklogServer : public httplib::Server {
public:
    void widenBacklog() { ::listen(svr_sock_, SOMAXCONN); }
};

class WideBacklogTlsServer : public httplib::SSLServer {
public:
    using httplib::SSLServer::SSLServer;
    void widenBacklog() { ::listen(svr_sock_, SOMAXCONN); }
};

}  // namespace

HttpFrontEnd::HttpFrontEnd(std::unique_ptr<httplib::Server> http) : http_(std::move(http)) {}

HttpFrontEnd::~HttpFrontEnd() = default;

std::unique_ptr<HttpFrontEnd> HttpFrontEnd::make(const FrontEndSettings& settings,
                                                 std::string& error) {
    std::unique_ptr<httplib::Server> http;
    if (settings.tlsCertificateFile.empty() && settings.tlsKeyFile.empty()) {
        http = std::make_unique<WideBacklogServer>();
    } else {
        auto tls = std::make_unique<WideBacklogTlsServer>(settings.tlsCertificateFile.c_str(),
                                                          settings.tlsKeyFile.c_str());
        if (!tls->is_valid()) {
            error = "cannot use the TLS certificate " + settings.tlsCertificateFile +
                    " with the key " + settings.tlsKeyFile;
            return nullptr;
        }
        http = std::move(tls);
    }
    std::unique_ptr<HttpFrontEnd> frontEnd(new HttpFrontEnd(std::move(http)));
    frontEnd->configure(settings);
    return frontEnd;
}

void HttpFrontEnd::configure(const FrontEndSettings& settings) {
    const auto threads = static_cast<std::size_t>(settings.workerThreads);
    http_->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    http_->set_payload_max_length(maximumBodyBytes);
    http_->set_keep_alive_max_count(1000);
    http_->set_keep_alive_timeout(5);
    http_->set_tcp_nodelay(true);
    // cpp-httplib's default adds SO_REUSEPORT, with which a second server on a port in use
    // would start and share it silently; address reuse alone lets a restart bind at once.
    http_->set_socket_options([](socket_t socket) {
        const int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });

    http_->set_pre_routing_handler([this](const httplib::Request&, httplib::Response&) {
        requestStart = Clock::now();
        requestStarted();
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // Refusals cpp-httplib gives itself (unknown path, body too large, unreadable request)
    // get the same JSON error body as the routes' own.
    http_->set_error_handler(httplib::Server::HandlerWithResponse(
        [](const httplib::Request&, httplib::Response& response) {
            if (response.body.empty()) {
                const nlohmann::json body = {{"error", refusalText(response.status)}};
                response.set_content(body.dump(), "application/json");
            }
            return httplib::Server::HandlerResponse::Handled;
        }));
    http_->set_exception_handler(
        [](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
            response.status = 500;
            response.set_content(R"({"error":"server failure"})", "application/json");
        });
    // Called once the answer is written, also for requests refused before routing.
    http_->set_logger([this, log = settings.log](const httplib::Request& request,
                                                 const httplib::Response& response) {
        const bool routed = requestStart != Clock::time_point{};
        const auto taken = routed ? Clock::now() - requestStart : std::chrono::nanoseconds::zero();
        requestStart = {};
        if (log) {
            std::string line = requestLogLine(request.method, request.path, response.status, taken);
            line.push_back('\n');
            std::fwrite(line.data(), 1, line.size(), log);
            std::fflush(log);
        }
        if (routed) {
            requestEnded();
        }
    });
}

void HttpFrontEnd::dispatchTo(const Router& router) {
    const auto handler = [&router](const httplib::Request& request, httplib::Response& response) {
        // Names are matched regardless of case; the values stay in the request meanwhile.
        const auto header = [&request](const char* name) -> std::optional<std::string_view> {
            const auto found = request.headers.find(name);
            if (found == request.headers.end()) return std::nullopt;
            return std::string_view(found->second);
        };
        ServerRequest plain;
        // cpp-httplib serves HEAD with the GET handler and leaves the body out itself.
        plain.method = request.method == "HEAD" ? std::string_view("GET") : request.method;
        plain.path = request.path;
        plain.idUsuario = header("idUsuario");
        plain.authorization = header("Authorization");
        plain.body = request.body;
        const ServerAnswer answer = router.dispatch(plain);
        response.status = answer.status;
        for (const auto& [name, value] : answer.headers) response.set_header(name, value);
        response.set_content(answer.body, "application/json");
    };
    // Every path, line breaks included (a decoded "%0A"): "." would stop at one.
    const char* everyPath = R"([\s\S]*)";
    http_->Get(everyPath, handler);
    http_->Post(everyPath, handler);
    http_->Put(everyPath, handler);
    http_->Delete(everyPath, handler);
}

int HttpFrontEnd::bind(const std::string& host, int port) {
    int bound = -1;
    if (port == 0) {
        bound = http_->bind_to_any_port(host);
    } else if (http_->bind_to_port(host, port)) {
        bound = port;
    }
    if (bound > 0) {
        if (auto* plain = dynamic_cast<WideBacklogServer*>(http_.get())) {
            plain->widenBacklog();
        } else if (auto* tls = dynamic_cast<WideBacklogTlsServer*>(http_.get())) {
            tls->widenBacklog();
        }
    }
    return bound;
}

bool HttpFrontEnd::serve() { return http_->listen_after_bind(); }

void HttpFrontEnd::stop() { http_->stop(); }

void HttpFrontEnd::requestStarted() {
    const std::lock_guard lock(activeMutex_);
    ++active_;
}

void HttpFrontEnd::requestEnded() {
    const std::lock_guard lock(activeMutex_);
    if (--active_ == 0) {
        idle_.notify_all();
    }
}

bool HttpFrontEnd::waitUntilIdle(std::chrono::milliseconds limit) {
    std::unique_lock lock(activeMutex_);
    return idle_.wait_for(lock, limit, [this] { return active_ == 0; });
}
