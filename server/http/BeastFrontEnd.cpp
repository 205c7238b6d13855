// SPDX-License-Identifier: Apache-2.0
#include "server/http/BeastFrontEnd.h"

#include <sys/resource.h>
#include <algorithm>
#include <optional>
#include <thread>
#include <vector>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>

#include "server/http/BeastConnection.h"

namespace asio = boost::asio;
using boost::system::error_code;
using tcp = asio::ip::tcp;

namespace {

// With no count asked for, takes half the cores, held between one and four: 6 cores give 3
// threads, 16 give 4. hardware_concurrency() may return 0 when it cannot tell, and the clamp turns
// that into one thread.
int ioThreadsFor(int asked) {
    if (asked > 0) {
        return asked;
    }
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores / 2, 1, 4);
}

// Lets the process hold as many sockets as its hard limit allows: open connections are bounded
// by the front end's own limit, not by a soft default of 1,024 descriptors.
void raiseDescriptorLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        // Raising the soft limit up to the hard one needs no privilege. A failure is ignored and
        // leaves the process with the limit it had.
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

}  // namespace

// The state behind the front end. The first shard's thread also accepts, and hands each connection
// to a shard in turn. Members are built in the order declared, so the shards must stay above the
// acceptor and the timer that run on the first one's loop, and are destroyed after them.
struct BeastFrontEnd::Engine {
    FrontEndSettings settings;
    ConnectionShared shared;
    // Held by pointer because an io_context cannot move, and because pending handlers keep
    // references to their shard.
    std::vector<std::unique_ptr<Shard>> shards;
    // One guard per shard, at the same index: it keeps run() from returning while the loop has
    // nothing to do. stop() drops it.
    std::vector<std::optional<asio::executor_work_guard<asio::io_context::executor_type>>> work;
    // Empty when the front end serves plain HTTP.
    std::optional<asio::ssl::context> tls;
    tcp::acceptor acceptor;
    asio::steady_timer acceptPause;
    std::size_t nextShard = 0;

    explicit Engine(const FrontEndSettings& chosen)
        : settings(chosen),
          shards(makeShards(ioThreadsFor(chosen.ioThreads))),
          acceptor(shards.front()->io),
          acceptPause(shards.front()->io) {
        shared.limits = settings.limits;
        shared.log = settings.log;
        shared.proxies = ProxyTrust(settings.trustedProxies);
        shared.peers = std::make_unique<PeerConnections>(settings.limits.connectionsPerPeer);
        for (const auto& shard : shards) {
            work.emplace_back(asio::make_work_guard(shard->io));
        }
    }

    static std::vector<std::unique_ptr<Shard>> makeShards(int count) {
        std::vector<std::unique_ptr<Shard>> made;
        for (int index = 0; index < count; ++index) {
            made.push_back(std::make_unique<Shard>());
        }
        return made;
    }

    // Keeps one accept pending at a time: each path through the handler starts the next one, at
    // once or after the pause, unless the acceptor has closed. The handler runs on the first
    // shard's loop, whichever shard the socket is meant for.
    void accept() {
        // Round robin: with two shards, accepts go to 0, 1, 0, 1. A failed or refused accept uses
        // up its turn too.
        Shard& target = *shards[nextShard++ % shards.size()];
        acceptor.async_accept(
            target.io, [this, &target](const error_code& error, tcp::socket socket) {
                // An accept may already have completed, its handler still queued, when stop()
                // closes the acceptor; the error alone would not show that.
                if (!acceptor.is_open() || error == asio::error::operation_aborted) {
                    return;
                }
                if (error) {
                    // Out of descriptors: the pending connections wait in the backlog a moment.
                    const bool exhausted =
                        error == asio::error::no_descriptors || error.value() == ENFILE;
                    if (exhausted) {
                        acceptPause.expires_after(std::chrono::milliseconds(50));
                        acceptPause.async_wait([this](const error_code& waited) {
                            if (!waited) {
                                accept();
                            }
                        });
                    } else {
                        accept();
                    }
                    return;
                }
                error_code ignored;
                error_code gone;
                // A peer that has already disconnected makes remote_endpoint fail; `gone` records
                // it and the socket is closed below.
                PeerOfConnection peer{plainAddress(socket.remote_endpoint(gone).address()), false};
                // A proxy's own clients are counted by the proxy.
                peer.counted = !shared.proxies.trusts(peer.address);
                // The order matters: peers->open comes last so that a connection refused for
                // another reason takes no place in its peer's count. The check of shared.open and
                // its increment below both run on the accepting thread, so two accepts cannot both
                // take the last free place.
                if (gone || shared.open >= shared.limits.connections || shared.stopping ||
                    (peer.counted && !shared.peers->open(peer.address))) {
                    socket.close(ignored);
                    accept();
                    return;
                }
                ++shared.open;
                socket.set_option(tcp::no_delay(true), ignored);
                std::shared_ptr<ConnectionBase> connection =
                    tls ? tlsConnection(std::move(socket), *tls, target, shared, peer)
                        : plainConnection(std::move(socket), target, shared, peer);
                // The shard's own thread must register the connection. The captured pointer keeps
                // it alive until start() runs there.
                asio::post(target.io, [connection] { connection->start(); });
                accept();
            });
    }

    static constexpr std::chrono::milliseconds sweepInterval{100};

    // Rearms itself after each pass, so a passed deadline is noticed up to about 100 ms late. The
    // first call comes from serve() before the loops run, later ones from the shard's own thread.
    void sweep(Shard& shard) {
        shard.sweep.expires_after(sweepInterval);
        shard.sweep.async_wait([this, &shard](const error_code& error) {
            if (error) {
                return;
            }
            const Clock::time_point now = Clock::now();
            for (ConnectionBase* connection : shard.open) {
                connection->checkDeadline(now);
            }
            // Once stopping, the last connection gone ends the loop.
            if (!shared.stopping || !shard.open.empty()) {
                sweep(shard);
            }
        });
    }

    // Only posts, so it may be called from another thread while serve() blocks. The work happens
    // on the first shard's thread, where the acceptor and its timer are used; a second call finds
    // the flag set and does nothing.
    void stop() {
        asio::post(shards.front()->io, [this] {
            if (shared.stopping.exchange(true)) {
                return;
            }
            error_code ignored;
            acceptor.close(ignored);
            // The cancelled wait completes with an error, so its handler does not accept again.
            acceptPause.cancel();
            for (std::size_t index = 0; index < shards.size(); ++index) {
                Shard& shard = *shards[index];
                asio::post(shard.io, [this, &shard, index] {
                    // A copy, so the loop holds even if closing an idle connection changes the
                    // set.
                    const std::vector<ConnectionBase*> open(shard.open.begin(), shard.open.end());
                    for (ConnectionBase* connection : open) {
                        connection->stopIfIdle();
                    }
                    // The loop now ends once its last connection has.
                    work[index].reset();
                });
            }
        });
    }
};

BeastFrontEnd::BeastFrontEnd(std::unique_ptr<Engine> engine) : engine_(std::move(engine)) {}

// Defined here because unique_ptr needs the complete Engine to delete it.
BeastFrontEnd::~BeastFrontEnd() = default;

std::unique_ptr<BeastFrontEnd> BeastFrontEnd::make(const FrontEndSettings& settings,
                                                   RequestHandler handler, std::string& error,
                                                   RequestAdmission admit) {
    auto engine = std::make_unique<Engine>(settings);
    engine->shared.handler = std::move(handler);
    engine->shared.admit = std::move(admit);
    // Either file name alone turns TLS on, so giving just one fails here rather than falling back
    // to plain HTTP.
    if (!settings.tlsCertificateFile.empty() || !settings.tlsKeyFile.empty()) {
        auto& tls = engine->tls.emplace(asio::ssl::context::tls_server);
        tls.set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                        asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                        asio::ssl::context::no_tlsv1_1 | asio::ssl::context::single_dh_use);
        error_code failure;
        tls.use_certificate_chain_file(settings.tlsCertificateFile, failure);
        if (!failure) {
            tls.use_private_key_file(settings.tlsKeyFile, asio::ssl::context::pem, failure);
        }
        // Both files can load and still not belong together, so the key is also checked against
        // the certificate.
        if (failure || SSL_CTX_check_private_key(tls.native_handle()) != 1) {
            error = "cannot use the TLS certificate " + settings.tlsCertificateFile +
                    " with the key " + settings.tlsKeyFile;
            return nullptr;
        }
    }
    return std::unique_ptr<BeastFrontEnd>(new BeastFrontEnd(std::move(engine)));
}

// Tries the resolved addresses in order and keeps the first that binds and listens. Returns the
// port in use, which for port 0 is the one the system picked, or -1 when none works.
int BeastFrontEnd::bind(const std::string& host, int port) {
    raiseDescriptorLimit();
    asio::io_context lookup;
    error_code error;
    const auto endpoints =
        tcp::resolver(lookup).resolve(host, std::to_string(port), tcp::resolver::passive, error);
    if (error) {
        return -1;
    }
    tcp::acceptor& acceptor = engine_->acceptor;
    for (const auto& entry : endpoints) {
        error_code failure;
        acceptor.open(entry.endpoint().protocol(), failure);
        // Address reuse alone lets a restart bind at once; a second server on a port in use
        // still fails to start.
        acceptor.set_option(tcp::acceptor::reuse_address(true), failure);
        // Each call overwrites `failure`, but after a failed open the bind fails as well, so the
        // error is not lost.
        acceptor.bind(entry.endpoint(), failure);
        if (!failure) {
            acceptor.listen(asio::socket_base::max_listen_connections, failure);
        }
        if (!failure) {
            return acceptor.local_endpoint().port();
        }
        error_code ignored;
        // The acceptor must be closed before it can be opened for the next address.
        acceptor.close(ignored);
    }
    return -1;
}

// Blocks until stop() has let every loop run out; returns false at once if bind() has not
// succeeded.
bool BeastFrontEnd::serve() {
    Engine& engine = *engine_;
    if (!engine.acceptor.is_open()) {
        return false;
    }
    asio::thread_pool workers(static_cast<std::size_t>(std::max(1, engine.settings.workerThreads)));
    // Set before the first accept, as connections hand their handlers to this pool.
    engine.shared.workers = &workers;
    engine.accept();
    for (const auto& shard : engine.shards) {
        engine.sweep(*shard);
    }
    std::vector<std::thread> threads;
    // Starts at 1 because the calling thread runs the first shard: four shards need three extra
    // threads.
    for (std::size_t index = 1; index < engine.shards.size(); ++index) {
        threads.emplace_back([shard = engine.shards[index].get()] { shard->io.run(); });
    }
    engine.shards.front()->io.run();
    for (std::thread& thread : threads) {
        thread.join();
    }
    // Waits for the handlers still running before the pool, a local of this call, goes away.
    workers.join();
    engine.shared.workers = nullptr;
    return true;
}

void BeastFrontEnd::stop() { engine_->stop(); }

std::size_t BeastFrontEnd::openConnections() const { return engine_->shared.open; }
