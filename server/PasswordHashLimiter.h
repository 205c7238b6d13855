// SPDX-License-Identifier: Apache-2.0
#pragma once
// Bounds the password hashes that run at once. Each Argon2id hash takes 64 MiB for a few tens
// of milliseconds: a burst of sign-ins would otherwise take the server's memory with it. A few
// run, a short queue waits for them, and beyond that the caller is told to come back later.

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>

class PasswordHashLimiter {
public:
    // At most `running` hashes at once and `waiting` more waiting for one of them to end.
    PasswordHashLimiter(std::size_t running, std::size_t waiting);

    // The one of this process: up to 8 at once (fewer on a machine with fewer cores), twice as
    // many waiting, until resize() says otherwise.
    static PasswordHashLimiter& shared();

    // At most `running` at once from now on, twice as many waiting; the hashes under way finish.
    void resize(std::size_t running);

    // Held while one hash runs.
    class Slot {
    public:
        explicit Slot(PasswordHashLimiter& limiter) : limiter_(&limiter) {}
        Slot(Slot&& other) noexcept : limiter_(other.limiter_) { other.limiter_ = nullptr; }
        Slot(const Slot&) = delete;
        Slot& operator=(const Slot&) = delete;
        Slot& operator=(Slot&&) = delete;
        ~Slot();

    private:
        PasswordHashLimiter* limiter_;
    };

    // A slot, once one is free; empty at once when the queue is full already.
    std::optional<Slot> acquire();

    // How long a caller turned away is told to wait, in seconds.
    static constexpr int retryAfterSeconds = 1;

private:
    void release();

    std::mutex mutex_;
    std::size_t runningLimit_;
    std::size_t waitingLimit_;
    std::condition_variable freed_;
    std::size_t running_ = 0;
    std::size_t waiting_ = 0;
};
