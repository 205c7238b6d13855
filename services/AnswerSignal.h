// SPDX-License-Identifier: Apache-2.0
#pragma once
// The caller's wait for one exchange's completion: released once, on the session's thread, and
// waited for once, on the caller's.
//
// It does what a std::counting_semaphore created at 0 does for one release and one acquire, with
// two differences that count on a machine where every thread hand-off is paid for: the wait
// sleeps in the kernel at once (libstdc++'s semaphore first spins and yields the processor four
// times, which costs CPU and never meets an answer that takes a network round trip), and the
// release makes no system call when the caller is not asleep yet.

#include <atomic>
#include <cstdint>

class AnswerSignal {
public:
    AnswerSignal() = default;
    AnswerSignal(const AnswerSignal&) = delete;
    AnswerSignal& operator=(const AnswerSignal&) = delete;
    ~AnswerSignal() = default;

    // Ends the wait. The caller may return, and the signal be gone, as soon as this has stored
    // the release; the wake-up call after it touches no memory of the caller's.
    void release();
    // Returns once release() has been called (at once when it has been already).
    void acquire();

private:
    enum : std::uint32_t { unreleased, sleeping, released };
    std::atomic<std::uint32_t> state_{unreleased};
};
