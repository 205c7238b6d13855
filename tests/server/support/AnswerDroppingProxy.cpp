// SPDX-License-Identifier: Apache-2.0
#include "tests/server/support/AnswerDroppingProxy.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cctype>
#include <cstdlib>
#include <string>

namespace {

// The Content-Length of a request head, 0 when it has none.
std::size_t contentLength(std::string head) {
    // Header names do not depend on case, so the whole head is lowered first. The cast to unsigned
    // char is needed because tolower is undefined for negative values.
    for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The leading line break ties the match to the start of a line, so "X-Content-Length:" is not
    // taken for it. strtoul then skips the blank and stops at the line's end: " 42\r\n" gives 42.
    const std::size_t at = head.find("\r\ncontent-length:");
    return at == std::string::npos
               ? 0
               : std::strtoul(head.c_str() + at + std::string("\r\ncontent-length:").size(),
                              nullptr, 10);
}

}  // namespace

// Binds to port 0, so the system picks a free one and getsockname tells which. If a step fails,
// port_ stays 0 and no thread is started.
AnswerDroppingProxy::AnswerDroppingProxy(int serverPort)
    : serverPort_(serverPort), listener_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 8) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        return;
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
}

AnswerDroppingProxy::~AnswerDroppingProxy() {
    // Wakes the accept that waits.
    ::shutdown(listener_, SHUT_RDWR);
    // Joined before the descriptor is closed, because serve uses it until its accept fails. There
    // is no thread to join when listening failed.
    if (thread_.joinable()) thread_.join();
    ::close(listener_);
}

std::vector<RawConnection::Answer> AnswerDroppingProxy::dropped() const {
    const std::lock_guard lock(mutex_);
    return dropped_;
}

void AnswerDroppingProxy::serve() {
    for (;;) {
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) return;
        forward(client);
        ::close(client);
    }
}

void AnswerDroppingProxy::forward(int client) {
    const timeval limit{10, 0};
    ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    std::string request;
    std::size_t headEnd = std::string::npos;
    char buffer[4096];
    // Reads until the head is complete and then its body: a head of 100 bytes with a
    // Content-Length of 20 is done at 100 + 4 + 20 = 124 bytes.
    while (headEnd == std::string::npos ||
           request.size() < headEnd + 4 + contentLength(request.substr(0, headEnd))) {
        const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
        // A closed connection, an error or ten seconds of silence ends it here, and nothing
        // reaches the server.
        if (got <= 0) return;
        request.append(buffer, static_cast<std::size_t>(got));
        // Searches everything received so far, since the blank line may be split between two
        // reads.
        if (headEnd == std::string::npos) headEnd = request.find("\r\n\r\n");
    }
    RawConnection server(serverPort_);
    if (!server.send(request)) return;
    RawConnection::Answer answer = server.read(std::chrono::seconds(10));
    // Locked only once the answer is in, so dropped() does not wait for the server.
    const std::lock_guard lock(mutex_);
    dropped_.push_back(std::move(answer));
}
