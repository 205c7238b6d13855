// SPDX-License-Identifier: Apache-2.0
#pragma once
// Points in time as the server stores them: whole seconds since the Unix epoch.

#include <chrono>
#include <cstdint>

inline std::int64_t unixSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}
