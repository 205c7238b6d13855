// SPDX-License-Identifier: Apache-2.0
#pragma once
// A loopback proxy that forwards each request to a server and drops the server's answer: the
// client sees its connection closed before any status, as when an answer is lost on its way.
// One connection at a time, one request each.

#include <mutex>
#include <thread>
#include <vector>

#include "tests/server/support/RawConnection.h"

class AnswerDroppingProxy {
public:
    explicit AnswerDroppingProxy(int serverPort);
    ~AnswerDroppingProxy();
    AnswerDroppingProxy(const AnswerDroppingProxy&) = delete;
    AnswerDroppingProxy& operator=(const AnswerDroppingProxy&) = delete;

    // 0 when the proxy could not listen.
    int port() const { return port_; }

    // The answers the server gave and the proxy dropped, in order. Each is in before the
    // client's connection is closed.
    std::vector<RawConnection::Answer> dropped() const;

private:
    void serve();
    void forward(int client);

    int serverPort_;
    int listener_ = -1;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::vector<RawConnection::Answer> dropped_;
    std::thread thread_;
};
