// SPDX-License-Identifier: Apache-2.0
#include "services/AnswerSignal.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

static_assert(sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t) &&
              std::atomic<std::uint32_t>::is_always_lock_free);

long futex(std::atomic<std::uint32_t>* word, int operation, std::uint32_t value) {
    return syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(word), operation, value, nullptr,
                   nullptr, 0);
}

}  // namespace

void AnswerSignal::release() {
    // The word's address is all the wake-up needs: once `released` is stored the caller may
    // return and its stack be reused, and a wake-up that meets another futex there is one its
    // waiter takes for spurious (every futex wait must).
    std::atomic<std::uint32_t>* const word = &state_;
    if (word->exchange(released, std::memory_order_release) == sleeping)
        futex(word, FUTEX_WAKE_PRIVATE, 1);
}

void AnswerSignal::acquire() {
    std::uint32_t seen = unreleased;
    if (!state_.compare_exchange_strong(seen, sleeping, std::memory_order_acquire))
        return;  // released already
    while (state_.load(std::memory_order_acquire) != released) {
        // Sleeps only while the word still says `sleeping`; EAGAIN (it changed) and EINTR
        // (a signal) both mean: look again.
        futex(&state_, FUTEX_WAIT_PRIVATE, sleeping);
    }
}
