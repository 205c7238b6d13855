// SPDX-License-Identifier: Apache-2.0
#include "bench/link/LinkProxy.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// Bytes taken from the socket at a time: small enough that the line's pacing is smooth.
constexpr std::size_t chunkBytes = 8 * 1024;

// TCP_NODELAY keeps the kernel from holding back small writes, which would add waiting beyond the
// delay being played.
int loopbackSocket() {
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return socket;
}

// Port 0 lets the kernel choose a free port when the address is bound.
sockaddr_in loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// Loops because send() may take only part of the bytes. MSG_NOSIGNAL turns a closed peer into a
// false result instead of a SIGPIPE that would end the process.
bool sendAll(int socket, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t count =
            ::send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (count <= 0) return false;
        sent += static_cast<std::size_t>(count);
    }
    return true;
}

}  // namespace

// One direction: a reader puts what arrives on the line, a writer delivers it when it has
// crossed the line and the delay.
struct LinkProxy::Direction {
    struct Piece {
        Clock::time_point due;
        std::string bytes;
    };
    // Guards pieces and ended, which the reader and writer threads share.
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<Piece> pieces;
    bool ended = false;

    // Gives each chunk the time at which it leaves the line, then adds the delay. At 10 Mbit/s and
    // 20 ms, 8192 bytes occupy the line for about 6.55 ms, so they are due 26.55 ms after arrival;
    // a second such chunk arriving at the same moment is due at 33.1 ms.
    void read(int from, double bitsPerSecond, std::chrono::microseconds delay) {
        Clock::time_point lineFree = Clock::now();
        char buffer[chunkBytes];
        for (;;) {
            const ssize_t count = ::recv(from, buffer, sizeof buffer, 0);
            if (count <= 0) break;
            const Clock::time_point now = Clock::now();
            // A chunk queues behind the one before it, but an idle line saves up no capacity for
            // later.
            const Clock::time_point start = std::max(now, lineFree);
            lineFree =
                start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
                            static_cast<double>(count) * 8 / bitsPerSecond));
            const std::lock_guard lock(mutex);
            pieces.push_back(
                {lineFree + delay, std::string(buffer, static_cast<std::size_t>(count))});
            ready.notify_one();
        }
        // Set under the lock so that the writer cannot miss it between testing its condition and
        // going to sleep.
        const std::lock_guard lock(mutex);
        ended = true;
        ready.notify_one();
    }

    void write(int to) {
        std::unique_lock lock(mutex);
        for (;;) {
            ready.wait(lock, [this] { return ended || !pieces.empty(); });
            // Empty here means ended as well, so pieces queued before the end of input are still
            // delivered before the shutdown passes that end on.
            if (pieces.empty()) break;
            // The piece is on its way, across the line and its delay, until then.
            const Clock::time_point due = pieces.front().due;
            while (Clock::now() < due) ready.wait_until(lock, due);
            Piece piece = std::move(pieces.front());
            pieces.pop_front();
            // Sending may block, and the reader must be able to go on queueing and stamping
            // arrivals meanwhile.
            lock.unlock();
            const bool sent = sendAll(to, piece.bytes);
            lock.lock();
            if (!sent) break;
        }
        ::shutdown(to, SHUT_WR);
    }
};

// On failure port_ stays -1 and no thread starts. The acceptor starts last, once the members it
// uses are set.
LinkProxy::LinkProxy(int targetPort, double bitsPerSecond, std::chrono::microseconds delay)
    : targetPort_(targetPort), bitsPerSecond_(bitsPerSecond), delay_(delay) {
    listener_ = loopbackSocket();
    sockaddr_in address = loopback(0);
    if (::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 16) != 0) {
        return;
    }
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { accept(); });
}

void LinkProxy::accept() {
    for (;;) {
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0 || stopping_) {
            if (client >= 0) ::close(client);
            return;
        }
        const int on = 1;
        ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        const int target = loopbackSocket();
        const sockaddr_in address = loopback(targetPort_);
        if (::connect(target, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            ::close(client);
            ::close(target);
            // A failed connection to the target drops this client only; the proxy goes on
            // accepting.
            continue;
        }
        const std::lock_guard lock(mutex_);
        sockets_.push_back(client);
        sockets_.push_back(target);
        // Two crossed directions with two threads each make four threads per connection. Both
        // lambdas hold the shared_ptr, so a Direction lives until its reader and writer are done.
        for (const auto& [from, to] : {std::pair{client, target}, std::pair{target, client}}) {
            auto direction = std::make_shared<Direction>();
            threads_.emplace_back(
                [direction, from, this] { direction->read(from, bitsPerSecond_, delay_); });
            threads_.emplace_back([direction, to] { direction->write(to); });
        }
    }
}

// The order matters: joining the acceptor first means no socket or thread is added afterwards.
// Shutting the sockets down then wakes blocked readers and writers, and descriptors are closed
// only after the joins, so no thread can touch a reused number.
LinkProxy::~LinkProxy() {
    stopping_ = true;
    if (listener_ >= 0) {
        ::shutdown(listener_, SHUT_RDWR);
        if (acceptor_.joinable()) acceptor_.join();
        ::close(listener_);
    }
    {
        const std::lock_guard lock(mutex_);
        for (const int socket : sockets_) ::shutdown(socket, SHUT_RDWR);
    }
    for (std::thread& thread : threads_) thread.join();
    for (const int socket : sockets_) ::close(socket);
}
