// SPDX-License-Identifier: Apache-2.0
#pragma once
// How failed sign-ins slow down one e-mail address: after 5 failed attempts within 15 minutes,
// the address is locked for 1 minute, then for twice as long after each further failure, at most
// 15 minutes. While locked, every attempt is refused without looking at the password, the right
// one included. Each attempt counts as a failure from its start (a right password then clears
// the series), so attempts made at the same moment are held to the count too. A series ends once 15
// minutes have passed since it started (fewer than 5 failures) or since its last lock ended. Points
// in time are seconds since the Unix epoch.

#include <cstdint>

#include "server/storage/SignInFailureStore.h"

namespace SignInThrottle {

inline constexpr std::int64_t failuresBeforeLock = 5;
inline constexpr std::int64_t window = 15 * 60;
inline constexpr std::int64_t firstLock = 60;
inline constexpr std::int64_t longestLock = 15 * 60;

// Seconds to wait before the next attempt; 0 when the address may try now.
std::int64_t waitBeforeAttempt(const FailureSeries& series, std::int64_t now);

// The series after one more failure at `now`.
FailureSeries afterFailure(const FailureSeries& series, std::int64_t now);

// The series without its last failure, for an attempt that was counted but never judged; the
// lock goes when the failures left would not have set it.
FailureSeries withoutLastFailure(const FailureSeries& series);

// When the series stops counting, so that it can be forgotten.
std::int64_t forgetAfter(const FailureSeries& series);

}  // namespace SignInThrottle
