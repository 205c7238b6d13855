// SPDX-License-Identifier: Apache-2.0
#pragma once
// How long an exchange may take: 30 seconds from the moment it is sent to the end of its answer.
// The application never changes it; tests shorten it so that a backend that does not answer
// costs them little time.

#include <chrono>

std::chrono::milliseconds standardRequestTimeout();

// Replaces the timeout of every exchange built from now on, on every thread.
void setStandardRequestTimeout(std::chrono::milliseconds timeout);
