// SPDX-License-Identifier: Apache-2.0
#include "tests/server/support/RawConnection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace {

using Clock = std::chrono::steady_clock;

// Speaks just enough HTTP over a blocking loopback socket to send given bytes and cut the answers
// out of the stream. A full round trip opens a socket if there is none, sends, reads one answer
// and closes if the server announced it would. Received bytes gather in buffer_, from which one
// answer is taken at a time, the rest staying for the next read. socket_ is -1 whenever there is
// no connection, and opening a new one resets the state that belonged to the last.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t index = 0; index < prefix.size(); ++index) {
        // Only text is lowered, so prefix must be given in lower case. The cast matters because
        // tolower is undefined for negative char values.
        if (std::tolower(static_cast<unsigned char>(text[index])) != prefix[index]) {
            return false;
        }
    }
    return true;
}

}  // namespace

// A failed open is not reported here: it leaves socket_ at -1, which connected() shows, and
// exchange tries to open again.
RawConnection::RawConnection(int port, std::string from) : port_(port), from_(std::move(from)) {
    open();
}

RawConnection::~RawConnection() { close(); }

bool RawConnection::open() {
    socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port_));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int yes = 1;
    ::setsockopt(socket_, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    const timeval limit{10, 0};  // a peer that stops reading fails the write instead
    ::setsockopt(socket_, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    if (!from_.empty()) {
        // The port stays 0, so the system picks a free one and only the address is fixed.
        sockaddr_in local{};
        local.sin_family = AF_INET;
        if (::inet_pton(AF_INET, from_.c_str(), &local.sin_addr) != 1 ||
            ::bind(socket_, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
            close();
            return false;
        }
    }
    if (::connect(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close();
        return false;
    }
    // None of this may outlive the old socket: leftover bytes would be read as the start of the
    // next answer, and a remembered limit would make waitAtMost skip setting the timeout on the
    // new socket.
    used_ = false;
    buffer_.clear();
    receiveLimit_ = {};
    return true;
}

void RawConnection::close() {
    if (socket_ >= 0) {
        ::close(socket_);
        socket_ = -1;
    }
}

bool RawConnection::send(std::string_view bytes) {
    while (!bytes.empty() && socket_ >= 0) {
        // One call may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to
        // a closed connection into an error instead of a SIGPIPE that would end the test process.
        const ssize_t count = ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (count <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return socket_ >= 0;
}

bool RawConnection::receive(Clock::time_point deadline) {
    if (socket_ < 0 || Clock::now() >= deadline) {
        return false;
    }
    char chunk[65536];
    const ssize_t count = ::recv(socket_, chunk, sizeof chunk, 0);
    if (count <= 0) {
        return false;
    }
    buffer_.append(chunk, static_cast<std::size_t>(count));
    return true;
}

void RawConnection::waitAtMost(std::chrono::milliseconds limit) {
    // The socket keeps its timeout between calls, so the system call is needed only when the limit
    // changes.
    if (socket_ < 0 || limit == receiveLimit_) {
        return;
    }
    // timeval wants whole seconds and the remaining microseconds apart: 1500 ms is 1500000, split
    // into 1 and 500000.
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(limit).count();
    const timeval value{static_cast<time_t>(micros / 1000000),
                        static_cast<suseconds_t>(micros % 1000000)};
    ::setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, &value, sizeof value);
    receiveLimit_ = limit;
}

RawConnection::Answer RawConnection::read(std::chrono::milliseconds limit) {
    waitAtMost(limit);
    const auto deadline = Clock::now() + limit;
    std::size_t headerEnd;
    while ((headerEnd = buffer_.find("\r\n\r\n")) == std::string::npos) {
        if (!receive(deadline)) {
            return {};
        }
    }
    Answer answer;
    // Keeps the line break of the last header line, so that the loop below finds an end for each
    // line.
    answer.header = buffer_.substr(0, headerEnd + 2);
    const std::string_view header = answer.header;
    if (header.starts_with("HTTP/1.")) {
        // Skips the nine characters of "HTTP/1.1 "; atoi stops at the space after the number.
        answer.status = std::atoi(header.data() + 9);
    }
    // Stays 0 without a Content-Length header, and the body is then empty.
    std::size_t length = 0;
    for (std::size_t start = header.find("\r\n") + 2; start < header.size();) {
        const std::size_t end = header.find("\r\n", start);
        const std::string_view line = header.substr(start, end - start);
        if (startsWithNoCase(line, "content-length:")) {
            length = std::strtoull(line.data() + 15, nullptr, 10);
        } else if (startsWithNoCase(line, "connection:") &&
                   line.find("close") != std::string_view::npos) {
            answer.closing = true;
        }
        start = end + 2;
    }
    // For "HTTP/1.1 200 OK", "Content-Length: 5" and the body "hello", headerEnd is 15 + 2 + 17 =
    // 34 and total is 34 + 4 + 5 = 43.
    const std::size_t total = headerEnd + 4 + length;
    while (buffer_.size() < total) {
        if (!receive(deadline)) {
            return {};
        }
    }
    answer.body = buffer_.substr(headerEnd + 4, length);
    // Removes this answer alone; bytes of a following one stay for the next read.
    buffer_.erase(0, total);
    return answer;
}

bool RawConnection::closedWithin(std::chrono::milliseconds limit) {
    waitAtMost(limit);
    const auto deadline = Clock::now() + limit;
    while (socket_ >= 0 && Clock::now() < deadline) {
        char chunk[4096];
        const ssize_t count = ::recv(socket_, chunk, sizeof chunk, 0);
        // Zero is an orderly end and other errors, such as a reset, count as an end too. EAGAIN is
        // only the receive timeout and EINTR a signal, so both go round again until the deadline.
        if (count == 0 || (count < 0 && errno != EAGAIN && errno != EINTR)) {
            close();
        }
    }
    return socket_ < 0;
}

int RawConnection::exchange(const std::string& request, std::string* body) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (socket_ < 0 && !open()) {
            return 0;
        }
        // Must be read before used_ is set: it tells a connection opened for this request from one
        // that has already carried another.
        const bool fresh = !used_;
        used_ = true;
        Answer answer;
        if (send(request)) {
            answer = read(std::chrono::seconds(10));
        }
        if (answer.status > 0) {
            if (body) {
                *body = std::move(answer.body);
            }
            if (answer.closing) {
                close();
            }
            return answer.status;
        }
        // Drops the connection so that a late answer to this request cannot be taken for the
        // answer to the next.
        close();
        // Only a reused connection earns a second attempt. That attempt opens a new socket, so it
        // is fresh and its failure is final.
        if (fresh) {
            return 0;
        }
        // A kept-alive connection the server had already closed: once more on a new one.
    }
    return 0;
}
