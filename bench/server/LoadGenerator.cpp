#include "bench/server/LoadGenerator.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <ctime>
#include <latch>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t index = 0; index < prefix.size(); ++index) {
        if (std::tolower(static_cast<unsigned char>(text[index])) != prefix[index]) {
            return false;
        }
    }
    return true;
}

// One keep-alive connection to 127.0.0.1:port; reconnects when the server closed it.
class Connection {
public:
    explicit Connection(int port) : port_(port) {}
    ~Connection() { close(); }

    // Sends the request and reads its answer: the status, or 0 when there was none. The body
    // is kept in body when it is not null.
    int exchange(const std::string& request, std::string* body) {
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (socket_ < 0 && !open()) {
                return 0;
            }
            const bool fresh = !used_;
            used_ = true;
            const int status = sendAndRead(request, body);
            if (status > 0 || fresh) {
                return status;
            }
            // A kept-alive connection the server had already closed: once more on a new one.
            close();
        }
        return 0;
    }

private:
    bool open() {
        socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port_));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const int yes = 1;
        ::setsockopt(socket_, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        // Bounds every wait: a server that stops answering fails the request instead.
        const timeval limit{10, 0};
        ::setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        ::setsockopt(socket_, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
        if (::connect(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            close();
            return false;
        }
        used_ = false;
        buffer_.clear();
        return true;
    }

    void close() {
        if (socket_ >= 0) {
            ::close(socket_);
            socket_ = -1;
        }
    }

    bool sendAll(const std::string& bytes) {
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            const ssize_t count =
                ::send(socket_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (count <= 0) {
                return false;
            }
            sent += static_cast<std::size_t>(count);
        }
        return true;
    }

    bool receiveMore() {
        char chunk[65536];
        const ssize_t count = ::recv(socket_, chunk, sizeof chunk, 0);
        if (count <= 0) {
            return false;
        }
        buffer_.append(chunk, static_cast<std::size_t>(count));
        return true;
    }

    int sendAndRead(const std::string& request, std::string* body) {
        if (!sendAll(request)) {
            close();
            return 0;
        }
        std::size_t headerEnd;
        while ((headerEnd = buffer_.find("\r\n\r\n")) == std::string::npos) {
            if (!receiveMore()) {
                close();
                return 0;
            }
        }
        const std::string_view header(buffer_.data(), headerEnd + 2);
        int status = 0;
        if (header.size() > 12 && header.starts_with("HTTP/1.1 ")) {
            status = std::atoi(header.data() + 9);
        }
        std::size_t length = 0;
        bool closing = false;
        for (std::size_t start = header.find("\r\n") + 2; start < header.size();) {
            const std::size_t end = header.find("\r\n", start);
            const std::string_view line = header.substr(start, end - start);
            if (startsWithNoCase(line, "content-length:")) {
                length = std::strtoull(line.data() + 15, nullptr, 10);
            } else if (startsWithNoCase(line, "connection:") &&
                       line.find("close") != std::string_view::npos) {
                closing = true;
            }
            start = end + 2;
        }
        const std::size_t total = headerEnd + 4 + length;
        while (buffer_.size() < total) {
            if (!receiveMore()) {
                close();
                return 0;
            }
        }
        if (body) {
            body->assign(buffer_, headerEnd + 4, length);
        }
        buffer_.erase(0, total);
        if (closing) {
            close();
        }
        return status;
    }

    int port_;
    int socket_ = -1;
    bool used_ = false;
    std::string buffer_;
};

}  // namespace

LoadResult runLoad(int port, int connections, std::chrono::milliseconds duration,
                   const LoadRequest& request) {
    std::atomic<std::uint64_t> counter{0};
    std::atomic<std::uint64_t> failures{0};
    std::vector<std::vector<double>> latencies(static_cast<std::size_t>(connections));
    std::vector<double> cpu(static_cast<std::size_t>(connections));
    std::latch ready(connections + 1);
    Clock::time_point end;
    std::vector<std::thread> threads;
    for (int index = 0; index < connections; ++index) {
        threads.emplace_back([&, index] {
            Connection connection(port);
            std::vector<double>& mine = latencies[static_cast<std::size_t>(index)];
            mine.reserve(1 << 16);
            ready.arrive_and_wait();
            const double cpuStart = threadCpuSeconds();
            while (Clock::now() < end) {
                const std::string bytes = request(counter++);
                const auto sent = Clock::now();
                const int status = connection.exchange(bytes, nullptr);
                const auto received = Clock::now();
                if (status != 200) {
                    ++failures;
                }
                mine.push_back(std::chrono::duration<double, std::milli>(received - sent).count());
            }
            cpu[static_cast<std::size_t>(index)] = threadCpuSeconds() - cpuStart;
        });
    }
    const auto start = Clock::now();
    end = start + duration;
    ready.arrive_and_wait();
    for (std::thread& thread : threads) {
        thread.join();
    }
    const auto finished = Clock::now();

    std::vector<double> all;
    for (const auto& mine : latencies) {
        all.insert(all.end(), mine.begin(), mine.end());
    }
    LoadResult result;
    result.requests = all.size();
    result.failures = failures;
    result.seconds = std::chrono::duration<double>(finished - start).count();
    for (const double seconds : cpu) {
        result.clientCpuSeconds += seconds;
    }
    if (!all.empty()) {
        const auto at = [&](double fraction) {
            const auto index =
                static_cast<std::size_t>(fraction * static_cast<double>(all.size() - 1));
            std::nth_element(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(index),
                             all.end());
            return all[index];
        };
        result.p50Milliseconds = at(0.50);
        result.p99Milliseconds = at(0.99);
    }
    return result;
}

std::string getRequest(const std::string& path, const std::string& extraHeaders) {
    return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extraHeaders + "\r\n";
}

std::string bodyRequest(const std::string& method, const std::string& path,
                        const std::string& extraHeaders, const std::string& body) {
    return method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extraHeaders +
           "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\n\r\n" + body;
}

std::string fetchBody(int port, const std::string& request) {
    Connection connection(port);
    std::string body;
    return connection.exchange(request, &body) == 200 ? body : std::string();
}
