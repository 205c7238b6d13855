// SPDX-License-Identifier: Apache-2.0
#include "server/SignInThrottle.h"

#include <algorithm>

namespace SignInThrottle {

std::int64_t waitBeforeAttempt(const FailureSeries& series, std::int64_t now) {
    // The difference is negative once the lock has passed, hence the floor.
    return std::max<std::int64_t>(series.lockedUntil - now, 0);
}

FailureSeries afterFailure(const FailureSeries& series, std::int64_t now) {
    FailureSeries next = series;
    // A first failure, or one after the old series has run out, starts a series at `now`.
    if (next.failures == 0 || now >= forgetAfter(next)) {
        next = FailureSeries{0, now, 0};
    }
    ++next.failures;
    if (next.failures >= failuresBeforeLock) {
        // The 5th failure locks for 60 seconds, the 6th for 120, the 8th for 480; the 9th would
        // give 960 and is cut to 900. Stopping at longestLock also keeps a long series from
        // overflowing.
        std::int64_t lock = firstLock;
        for (std::int64_t more = failuresBeforeLock; more < next.failures && lock < longestLock;
             ++more) {
            lock *= 2;
        }
        next.lockedUntil = now + std::min(lock, longestLock);
    }
    return next;
}

FailureSeries withoutLastFailure(const FailureSeries& series) {
    FailureSeries earlier = series;
    earlier.failures = std::max<std::int64_t>(earlier.failures - 1, 0);
    if (earlier.failures < failuresBeforeLock) {
        earlier.lockedUntil = 0;
    }
    return earlier;
}

std::int64_t forgetAfter(const FailureSeries& series) {
    return (series.failures < failuresBeforeLock ? series.firstFailure : series.lockedUntil) +
           window;
}

}  // namespace SignInThrottle
