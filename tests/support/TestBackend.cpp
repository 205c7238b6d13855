// SPDX-License-Identifier: Apache-2.0
#include "tests/support/TestBackend.h"

#include <httplib.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace {

// Runs an HTTP server on a loopback port that answers from scripts kept per method and path. A
// listener thread accepts connections, and a pool thread serves each one through a
// RecordingStream, which currentStream makes reachable from handle(). There the request is
// recorded and its Answer chosen; httplib then writes the response into the stream, or the stream
// is silenced, or sendByHand() writes to the socket directly. Scripts, recorded requests and the
// stopping flag are shared with the test's thread under one mutex, and one condition variable
// announces both new requests and shutdown.
enum class Action { reply, close, hold, reset, drip };

struct Answer {
    Action action = Action::reply;
    int status = 200;
    // Shared, so that looking a script up does not copy a large body.
    std::shared_ptr<const std::string> body = std::make_shared<const std::string>();
    std::chrono::milliseconds delay{0};
    std::chrono::milliseconds dripInterval{0};
    std::vector<std::pair<std::string, std::string>> headers;
};

// A connection's byte stream as httplib reads it. It keeps every byte handed to httplib since the
// current request began, so the request line and headers can be recorded exactly as they arrived
// (httplib itself keeps headers sorted by name). It can also be silenced: then nothing more is
// written and the connection closes without an answer.
class RecordingStream final : public httplib::Stream {
public:
    RecordingStream(int socket, int stopSignal, int readTimeoutMs)
        : fd(socket), stop(stopSignal), readTimeoutMs(readTimeoutMs) {}

    // Waits for the next request's first byte; false on close, stop or idle timeout.
    bool waitForData(int timeoutMs) const { return offset < buffered.size() || pollIn(timeoutMs); }

    // Leaves `buffered` alone: bytes past `offset` may already belong to the next request.
    void beginRequest() { consumed.clear(); }
    const std::string& bytesOfRequest() const { return consumed; }
    void silence() { silenced = true; }
    bool isSilenced() const { return silenced; }
    // Silences the stream and has the connection reset instead of closed.
    void resetConnection() {
        silenced = true;
        reset = true;
    }
    bool isReset() const { return reset; }

    // Writes all of `bytes` straight to the socket; false when the client has gone.
    bool sendAll(std::string_view bytes) {
        while (!bytes.empty()) {
            // MSG_NOSIGNAL turns a write to a departed client into an error return; SIGPIPE would
            // end the whole test process.
            const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent <= 0) return false;
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        }
        return true;
    }

    bool is_readable() const override { return waitForData(readTimeoutMs); }
    bool is_writable() const override { return !silenced; }

    // Hands out buffered bytes first and calls recv() only when they are used up. With 250 bytes
    // received and 100 asked for each time, it returns 100, 100, 50 and then polls again. Gives -1
    // on timeout or stop, 0 when the client has closed.
    ssize_t read(char* ptr, size_t size) override {
        if (offset == buffered.size()) {
            if (!pollIn(readTimeoutMs)) return -1;
            char chunk[4096];
            ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
            if (got <= 0) return got;
            buffered.assign(chunk, static_cast<std::size_t>(got));
            offset = 0;
        }
        std::size_t count = std::min(size, buffered.size() - offset);
        std::memcpy(ptr, buffered.data() + offset, count);
        consumed.append(ptr, count);
        offset += count;
        return static_cast<ssize_t>(count);
    }

    // Gathers an answer (httplib writes its head and its body apart) so that it leaves in one
    // piece, as a server's answer usually does; flush() sends it.
    ssize_t write(const char* ptr, size_t size) override {
        // Refuses the response httplib still tries to write after handle() has silenced the
        // stream.
        if (silenced) return -1;
        pending.append(ptr, size);
        return static_cast<ssize_t>(size);
    }

    bool flush() {
        std::size_t sent = 0;
        while (!silenced && sent < pending.size()) {
            ssize_t n = ::send(fd, pending.data() + sent, pending.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<std::size_t>(n);
        }
        const bool whole = sent == pending.size();
        // Dropped even after a failed send, so that no remainder leaks into a later answer.
        pending.clear();
        return whole;
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = "127.0.0.1";
        port = 0;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        ip = "127.0.0.1";
        port = 0;
    }
    socket_t socket() const override { return fd; }

private:
    // The stop pipe wins even when request bytes are waiting. POLLHUP counts as readable so that
    // the recv() which follows sees the close and returns 0.
    bool pollIn(int timeoutMs) const {
        pollfd fds[2] = {{fd, POLLIN, 0}, {stop, POLLIN, 0}};
        int ready = ::poll(fds, 2, timeoutMs);
        return ready > 0 && !(fds[1].revents & POLLIN) && (fds[0].revents & (POLLIN | POLLHUP));
    }

    int fd;
    // Read end of the stop pipe. It is polled but not read, so the single byte written at shutdown
    // stays there and wakes all the streams.
    int stop;
    int readTimeoutMs;
    std::string buffered;
    std::size_t offset = 0;
    std::string consumed;
    std::string pending;
    bool silenced = false;
    bool reset = false;
};

// httplib passes its handler no stream, but runs it on the connection's own thread, so a
// thread-local pointer is enough to find it.
thread_local RecordingStream* currentStream = nullptr;

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// The method, target and headers of a request head ("GET /path HTTP/1.1\r\nName: value\r\n...").
RecordedRequest parseHead(std::string_view raw) {
    RecordedRequest request;
    bool firstLine = true;
    while (!raw.empty()) {
        std::size_t end = raw.find('\n');
        // Without a newline `end` is npos and the rest is taken whole; handle() cuts the head
        // before the blank line, so the last header arrives this way.
        std::string_view line = raw.substr(0, end);
        raw = end == std::string_view::npos ? std::string_view() : raw.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) break;
        if (firstLine) {
            firstLine = false;
            std::size_t space = line.find(' ');
            // For "GET /a?b=1 HTTP/1.1" the space is at 3, giving the method "GET" and the path
            // "/a?b=1". The query stays in the path, so a script's path must include it.
            request.method = std::string(line.substr(0, space));
            std::string_view rest = space == std::string_view::npos ? "" : line.substr(space + 1);
            request.path = std::string(rest.substr(0, rest.find(' ')));
            continue;
        }
        std::size_t colon = line.find(':');
        request.headers.push_back({std::string(trimmed(line.substr(0, colon))),
                                   colon == std::string_view::npos
                                       ? std::string()
                                       : std::string(trimmed(line.substr(colon + 1)))});
    }
    return request;
}

class RecordingServer final : public httplib::Server {
public:
    // Must be set before the server listens: it is called for each connection, and calling an
    // empty std::function throws.
    std::function<void()> onConnection;
    int stopSignal = -1;

    // httplib listens with a backlog of 5; many clients connecting at once would see their
    // connections dropped and retried a second later.
    void widenBacklog() { ::listen(svr_sock_, SOMAXCONN); }

    // Closes the listening socket, whether or not the accept loop has started yet.
    void stopListening() {
        // The exchange leaves INVALID_SOCKET behind, so the descriptor cannot be closed twice from
        // here.
        socket_t listening = svr_sock_.exchange(INVALID_SOCKET);
        if (listening != INVALID_SOCKET) {
            ::shutdown(listening, SHUT_RDWR);
            ::close(listening);
        }
    }

private:
    bool process_and_close_socket(socket_t socket) override {
        onConnection();
        RecordingStream stream(socket, stopSignal, static_cast<int>(read_timeout_sec_ * 1000));
        currentStream = &stream;
        bool ok = false;
        // With a limit of 2, `left == 1` is false and then true, which tells httplib to announce
        // the close with the last answer.
        for (std::size_t left = keep_alive_max_count_; left > 0; --left) {
            if (!stream.waitForData(static_cast<int>(keep_alive_timeout_sec_ * 1000))) break;
            stream.beginRequest();
            bool closed = false;
            // httplib's answer only sits in `pending` until flush(); it has to leave before the
            // loop waits for the client's next request.
            ok = process_request(stream, left == 1, closed, nullptr) && stream.flush();
            if (!ok || closed || stream.isSilenced()) break;
        }
        currentStream = nullptr;
        // A reset must skip shutdown(), which would start the orderly close first.
        if (stream.isReset()) {
            // Closing with a zero linger time sends a reset in place of the orderly end.
            const linger abort = {1, 0};
            ::setsockopt(socket, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
        } else {
            ::shutdown(socket, SHUT_RDWR);
        }
        ::close(socket);
        return ok;
    }
};

}  // namespace

// An absent header gives nullopt, a header present without a value gives an empty string.
// Comparing lengths first keeps "ETag" from matching a longer name that begins with it.
std::optional<std::string> RecordedRequest::header(std::string_view name) const {
    for (const auto& h : headers) {
        if (h.name.size() == name.size() &&
            ::strncasecmp(h.name.data(), name.data(), name.size()) == 0)
            return h.value;
    }
    return std::nullopt;
}

std::vector<std::string> RecordedRequest::headerNames() const {
    std::vector<std::string> names;
    for (const auto& h : headers) names.push_back(h.name);
    return names;
}

struct TestBackend::Server {
    RecordingServer http;
    int port = 0;
    int stopPipe[2] = {-1, -1};
    std::thread listener;

    // Guards the fields below, which pool threads and the test's thread both use.
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    // The answers of each method and path, in turn; the last one stays.
    std::map<std::pair<std::string, std::string>, std::deque<Answer>> scripts;
    std::vector<RecordedRequest> received;
    std::size_t connections = 0;
    bool stopping = false;

    Server() {
        if (::pipe(stopPipe) != 0) std::abort();
        http.stopSignal = stopPipe[0];
        http.onConnection = [this] {
            std::lock_guard lock(mutex);
            ++connections;
        };
        // A connection holds its pool thread until it closes, unanswered ones included, so a 65th
        // at the same time would have to queue.
        http.new_task_queue = [] { return new httplib::ThreadPool(64); };
        http.set_keep_alive_max_count(100000);
        http.set_tcp_nodelay(true);
        const auto handler = [this](const httplib::Request& request, httplib::Response& response) {
            handle(request, response);
        };
        http.Get(".*", handler);
        http.Post(".*", handler);
        http.Put(".*", handler);
        http.Patch(".*", handler);
        http.Delete(".*", handler);
        port = http.bind_to_any_port("127.0.0.1");
        if (port <= 0) std::abort();
        http.widenBacklog();
        // Started last: the handlers and `port` are set by then, and a client that connects before
        // the accept loop runs waits in the backlog.
        listener = std::thread([this] { http.listen_after_bind(); });
    }

    ~Server() {
        {
            std::lock_guard lock(mutex);
            // Set under the mutex, so a thread that has just checked `stopping` and is about to
            // sleep cannot miss the notification.
            stopping = true;
        }
        changed.notify_all();
        // Wakes every connection waiting for bytes, then ends the accept loop and its workers.
        [[maybe_unused]] ssize_t written = ::write(stopPipe[1], "x", 1);
        http.stopListening();
        // The workers must finish before the pipe is closed and the members go, since they still
        // use both.
        listener.join();
        ::close(stopPipe[0]);
        ::close(stopPipe[1]);
    }

    void handle(const httplib::Request& request, httplib::Response& response) {
        RecordingStream& stream = *currentStream;
        const std::string& bytes = stream.bytesOfRequest();
        RecordedRequest recorded =
            parseHead(std::string_view(bytes).substr(0, bytes.find("\r\n\r\n")));
        // Taken from httplib, because the raw bytes would still contain any chunked framing.
        recorded.body = request.body;
        Answer answer;
        answer.status = 404;
        std::unique_lock lock(mutex);
        auto script = scripts.find({recorded.method, recorded.path});
        if (script != scripts.end()) {
            // The front answer is used and then dropped unless it is the last. Scripted 401 then
            // 200, the first request gets 401 and all later ones 200. on() puts in one Answer and
            // the last is kept, so front() always exists.
            answer = script->second.front();
            if (script->second.size() > 1) script->second.pop_front();
        }
        // Recorded before any wait, so waitForRequest() also sees a request whose answer is
        // delayed or held.
        received.push_back(std::move(recorded));
        changed.notify_all();
        if (answer.delay.count() > 0)
            changed.wait_for(lock, answer.delay, [this] { return stopping; });
        // Waiting releases the mutex, so other connections are still answered meanwhile.
        if (answer.action == Action::hold) changed.wait(lock, [this] { return stopping; });
        if (stopping || answer.action == Action::close || answer.action == Action::hold) {
            stream.silence();
            return;
        }
        if (answer.action == Action::reset || answer.action == Action::drip) {
            // sendByHand() locks this mutex again for each dripped byte, which would deadlock if
            // it were still held.
            lock.unlock();
            sendByHand(stream, answer);
            return;
        }
        response.status = answer.status;
        for (const auto& [name, value] : answer.headers) response.set_header(name, value);
        response.set_content(*answer.body, "application/json");
    }

    // The answers httplib cannot give: cut off by a reset, or a body handed over byte by byte.
    void sendByHand(RecordingStream& stream, const Answer& answer) {
        // The reason phrase is free text; clients go by the code.
        std::string head = "HTTP/1.1 " + std::to_string(answer.status) +
                           " Scripted\r\nContent-Type: application/json\r\n";
        for (const auto& [name, value] : answer.headers) head += name + ": " + value + "\r\n";
        // Announces the full length even when the body is cut: for 10 bytes a reset sends 5, so
        // the client can tell that the answer is incomplete.
        head += "Content-Length: " + std::to_string(answer.body->size()) + "\r\n\r\n";
        if (!stream.sendAll(head)) {
            stream.silence();
            return;
        }
        if (answer.action == Action::reset) {
            stream.sendAll(std::string_view(*answer.body).substr(0, answer.body->size() / 2));
            // Only sets flags; the reset itself goes out when process_and_close_socket() closes
            // the socket.
            stream.resetConnection();
            return;
        }
        for (char byte : *answer.body) {
            {
                std::unique_lock lock(mutex);
                // The wait is also the interval: a timeout gives false and the byte is sent,
                // shutdown gives true and ends the loop. With one second and 3 bytes, they leave
                // after about 1, 2 and 3 seconds.
                if (changed.wait_for(lock, answer.dripInterval, [this] { return stopping; })) break;
            }
            if (!stream.sendAll(std::string_view(&byte, 1))) break;
        }
        // Keeps httplib from adding its own response after this one, and ends the connection.
        stream.silence();
    }
};

TestBackend::Script::Script(TestBackend* backend, std::string method, std::string path)
    : backend(backend), method(std::move(method)), path(std::move(path)) {}

// Changes the answer scripted last and keeps its delay and headers, so after() may come first. It
// sets the action back to reply, so resetHalfway(), drip() and the like must follow it.
TestBackend::Script& TestBackend::Script::reply(int status, std::string body) {
    std::lock_guard lock(backend->server->mutex);
    Answer& answer = backend->server->scripts[{method, path}].back();
    answer.action = Action::reply;
    answer.status = status;
    answer.body = std::make_shared<const std::string>(std::move(body));
    return *this;
}

TestBackend::Script& TestBackend::Script::thenReply(int status, std::string body) {
    {
        // Released before reply(), which takes the same mutex.
        std::lock_guard lock(backend->server->mutex);
        backend->server->scripts[{method, path}].emplace_back();
    }
    return reply(status, std::move(body));
}

TestBackend::Script& TestBackend::Script::header(std::string name, std::string value) {
    std::lock_guard lock(backend->server->mutex);
    backend->server->scripts[{method, path}].back().headers.emplace_back(std::move(name),
                                                                         std::move(value));
    return *this;
}

// Leaves the action alone, so a delay combines with a reply, a close or a drip in either order.
TestBackend::Script& TestBackend::Script::after(std::chrono::milliseconds delay) {
    std::lock_guard lock(backend->server->mutex);
    backend->server->scripts[{method, path}].back().delay = delay;
    return *this;
}

TestBackend::Script& TestBackend::Script::closeWithoutAnswer() {
    std::lock_guard lock(backend->server->mutex);
    backend->server->scripts[{method, path}].back().action = Action::close;
    return *this;
}

TestBackend::Script& TestBackend::Script::neverAnswer() {
    std::lock_guard lock(backend->server->mutex);
    backend->server->scripts[{method, path}].back().action = Action::hold;
    return *this;
}

TestBackend::Script& TestBackend::Script::resetHalfway() {
    std::lock_guard lock(backend->server->mutex);
    backend->server->scripts[{method, path}].back().action = Action::reset;
    return *this;
}

TestBackend::Script& TestBackend::Script::drip(std::chrono::milliseconds interval) {
    std::lock_guard lock(backend->server->mutex);
    Answer& answer = backend->server->scripts[{method, path}].back();
    answer.action = Action::drip;
    answer.dripInterval = interval;
    return *this;
}

TestBackend::TestBackend() : server(std::make_unique<Server>()) {}

// Defined here because unique_ptr needs the complete Server type to delete it.
TestBackend::~TestBackend() = default;

TestBackend::Script TestBackend::on(std::string method, std::string path) {
    {
        std::lock_guard lock(server->mutex);
        // Replaces the whole queue with one default Answer, so answers left from earlier scripting
        // are gone.
        server->scripts[{method, path}] = {Answer{}};
    }
    return Script(this, std::move(method), std::move(path));
}

std::string TestBackend::url() const { return "http://127.0.0.1:" + std::to_string(server->port); }

int TestBackend::port() const { return server->port; }

void TestBackend::useAsBackend() const { ::setenv("CENTRO_BACKEND_URL", url().c_str(), 1); }

// Returns a copy made under the lock, which later requests do not change.
std::vector<RecordedRequest> TestBackend::requests() const {
    std::lock_guard lock(server->mutex);
    return server->received;
}

std::optional<RecordedRequest> TestBackend::waitForRequest(std::size_t index,
                                                           std::chrono::milliseconds limit) const {
    std::unique_lock lock(server->mutex);
    // Index 2 needs three requests received; if they are already there, this returns without
    // waiting.
    if (!server->changed.wait_for(lock, limit, [&] { return server->received.size() > index; }))
        return std::nullopt;
    return server->received[index];
}

// Counts a connection once a pool thread starts serving it, even if it never sends a request.
std::size_t TestBackend::connectionCount() const {
    std::lock_guard lock(server->mutex);
    return server->connections;
}
