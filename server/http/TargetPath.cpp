// SPDX-License-Identifier: Apache-2.0
#include "server/http/TargetPath.h"

namespace {

// Turns a raw request target into the decoded path that routes are matched against, with hexValue
// giving -1 for a character that is no hex digit.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string targetPath(std::string_view target) {
    // Cutting before decoding keeps an escaped %3F in the path.
    target = target.substr(0, target.find('?'));
    std::string path;
    path.reserve(target.size());
    for (std::size_t index = 0; index < target.size(); ++index) {
        const bool escape = target[index] == '%' && index + 2 < target.size();
        const int high = escape ? hexValue(target[index + 1]) : -1;
        const int low = high >= 0 ? hexValue(target[index + 2]) : -1;
        // "%41" gives 4 * 16 + 1 = 65, the letter A.
        if (low >= 0) {
            path.push_back(static_cast<char>(high * 16 + low));
            index += 2;
        } else {
            path.push_back(target[index]);
        }
    }
    return path;
}
