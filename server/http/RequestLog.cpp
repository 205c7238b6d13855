// SPDX-License-Identifier: Apache-2.0
#include "server/http/RequestLog.h"

#include <cstdio>

// Joins method and path, masking characters as it copies them, then appends the status and the
// milliseconds formatted in a fixed buffer.
std::string requestLogLine(std::string_view method, std::string_view path, int status,
                           std::chrono::nanoseconds taken) {
    std::string line;
    line.reserve(method.size() + path.size() + 32);
    for (const std::string_view part : {method, path}) {
        if (!line.empty()) {
            line.push_back(' ');
        }
        for (const char c : part) {
            // Bytes from 0x80 up become "?" whether char is signed (negative, failing the first
            // test) or unsigned (failing the second).
            line.push_back(c > 0x20 && c < 0x7f ? c : '?');
        }
    }
    char tail[48];
    std::snprintf(tail, sizeof tail, " %d %.3f ms", status,
                  std::chrono::duration<double, std::milli>(taken).count());
    line += tail;
    return line;
}
