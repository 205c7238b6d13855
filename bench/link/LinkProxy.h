// SPDX-License-Identifier: Apache-2.0
#pragma once
// A TCP proxy on loopback that plays a slow link between its clients and one target port: each
// direction carries at most `bitsPerSecond` and delivers every byte `delay` after it has gone
// through the line, as a real line of that bandwidth and one-way latency would. One thread per
// direction of each connection; everything ends with the proxy.

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class LinkProxy {
public:
    LinkProxy(int targetPort, double bitsPerSecond, std::chrono::microseconds delay);
    ~LinkProxy();
    LinkProxy(const LinkProxy&) = delete;
    LinkProxy& operator=(const LinkProxy&) = delete;

    // The proxy's loopback port; -1 when it could not listen.
    int port() const { return port_; }

private:
    struct Direction;
    void accept();

    const int targetPort_;
    const double bitsPerSecond_;
    const std::chrono::microseconds delay_;
    int listener_ = -1;
    int port_ = -1;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::vector<int> sockets_;
    std::vector<std::thread> threads_;
    std::thread acceptor_;
};
