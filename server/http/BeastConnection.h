// SPDX-License-Identifier: Apache-2.0
#pragma once
// One connection of the Beast front end, and what its connections share. A connection lives on
// one I/O thread (its shard's io_context), where every step of it runs but two: a worker runs
// the handler and writes what the socket takes of the answer at once, while the connection
// waits for it.

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <unordered_set>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>

#include "server/http/BeastFrontEnd.h"
#include "server/http/PeerConnections.h"
#include "server/http/ProxyTrust.h"

class ConnectionBase;

using Clock = std::chrono::steady_clock;

// One I/O thread's loop and the connections it serves.
struct Shard {
    boost::asio::io_context io{1};
    std::unordered_set<ConnectionBase*> open;  // touched on this shard's thread only
    // Looks at every connection's deadline a few times a second: cheaper than a timer set
    // and cancelled at every step of every request.
    boost::asio::steady_timer sweep{io};
};

// What every connection of one front end uses.
struct ConnectionShared {
    RequestHandler handler;
    RequestAdmission admit;
    HttpLimits limits;
    ProxyTrust proxies;
    std::unique_ptr<PeerConnections> peers;
    std::FILE* log = nullptr;
    boost::asio::thread_pool* workers = nullptr;
    std::atomic<std::size_t> open{0};
    std::atomic<bool> stopping{false};
};

class ConnectionBase {
public:
    virtual ~ConnectionBase() = default;
    // On the shard's thread: registers the connection and reads its first request.
    virtual void start() = 0;
    // On the shard's thread, once the server stops: an idle connection is closed at once, one
    // with a request under way after its answer.
    virtual void stopIfIdle() = 0;
    // On the shard's thread: ends the pending step of a connection whose deadline has passed.
    virtual void checkDeadline(Clock::time_point now) = 0;
};

// `peer`: the address of the socket's peer; `counted`: whether shared.peers counts the
// connection, to be released when it ends.
struct PeerOfConnection {
    boost::asio::ip::address address;
    bool counted = false;
};

std::shared_ptr<ConnectionBase> plainConnection(boost::asio::ip::tcp::socket socket, Shard& shard,
                                                ConnectionShared& shared, PeerOfConnection peer);
std::shared_ptr<ConnectionBase> tlsConnection(boost::asio::ip::tcp::socket socket,
                                              boost::asio::ssl::context& tls, Shard& shard,
                                              ConnectionShared& shared, PeerOfConnection peer);
