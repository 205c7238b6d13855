// SPDX-License-Identifier: Apache-2.0
#pragma once
// A plain TCP connection to 127.0.0.1:port, from 127.0.0.1 or another loopback address, that writes
// requests byte for byte as given, the ones the application never sends included, and reads answers
// with a deadline. Parses no more of an answer than its status line, Content-Length and Connection
// headers.

#include <chrono>
#include <string>
#include <string_view>

class RawConnection {
public:
    // `from`: the local address to connect from, such as "127.0.0.2"; empty for the system's
    // choice.
    explicit RawConnection(int port, std::string from = {});
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return socket_ >= 0; }

    // Writes all the bytes; false when the peer closed or reset the connection first.
    bool send(std::string_view bytes);

    struct Answer {
        int status = 0;  // 0: no whole answer came
        std::string header;
        std::string body;
        bool closing = false;  // "Connection: close"
    };
    // The next answer, read within the limit.
    Answer read(std::chrono::milliseconds limit);

    // True when the peer ends the connection within the limit; what it sends first is dropped.
    bool closedWithin(std::chrono::milliseconds limit);

    // Sends the request and reads its answer (reconnecting once when a kept-alive connection
    // turns out closed): the status, or 0. The body is kept in body when it is not null.
    int exchange(const std::string& request, std::string* body);

private:
    bool open();
    void close();
    // Reads more into buffer_ before the deadline; false at the end of the stream or timeout.
    // Each recv waits at most limit.
    void waitAtMost(std::chrono::milliseconds limit);
    // One recv into buffer_ unless the deadline has passed; false at the end of the stream, an
    // error or a recv that timed out.
    bool receive(std::chrono::steady_clock::time_point deadline);

    int port_;
    std::string from_;
    int socket_ = -1;
    bool used_ = false;
    std::chrono::milliseconds receiveLimit_{};
    std::string buffer_;
};
