// SPDX-License-Identifier: Apache-2.0
#pragma once
// The one log line per request: method, path, status and time taken. Never a body, never a
// header: the path holds only resource names and ids.

#include <chrono>
#include <string>
#include <string_view>

// "GET /api/abonados/centro/3 200 0.412 ms". Spaces and characters outside printable ASCII in
// the method and path are written as "?", so that no request can forge or break log lines.
std::string requestLogLine(std::string_view method, std::string_view path, int status,
                           std::chrono::nanoseconds taken);
