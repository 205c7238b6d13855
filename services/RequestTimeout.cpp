// SPDX-License-Identifier: Apache-2.0
#include "services/RequestTimeout.h"

#include <atomic>

namespace {
// Holds one process-wide timeout as a millisecond count; relaxed order keeps each read whole but
// orders no other memory between threads.
std::atomic<std::chrono::milliseconds::rep> timeoutMs{30'000};
}

std::chrono::milliseconds standardRequestTimeout() {
    return std::chrono::milliseconds(timeoutMs.load(std::memory_order_relaxed));
}

void setStandardRequestTimeout(std::chrono::milliseconds timeout) {
    timeoutMs.store(timeout.count(), std::memory_order_relaxed);
}
