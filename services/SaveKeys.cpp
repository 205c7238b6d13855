// SPDX-License-Identifier: Apache-2.0
#include "services/SaveKeys.h"

#include "platform/RandomUuid.h"

namespace {
// Remembers for each method and path the last body and its key, and exposes the active set through
// a thread-local pointer that InUse objects save and restore, so nested ones must end in reverse
// order.
thread_local SaveKeys* current = nullptr;
}

std::string SaveKeys::keyFor(std::string_view method, std::string_view path,
                             std::string_view body) {
    std::string write(method);
    write += ' ';
    write += path;
    auto found = kept.find(write);
    if (found == kept.end()) {
        found = kept.emplace(std::move(write), Kept{std::string(body), randomUuid()}).first;
    } else if (found->second.body != body) {
        // The earlier key is lost here: saving body A, then B, then A again gives three keys.
        found->second = {std::string(body), randomUuid()};
    }
    return found->second.key;
}

SaveKeys::InUse::InUse(SaveKeys& keys) : before(current) { current = &keys; }

SaveKeys::InUse::~InUse() { current = before; }

SaveKeys* SaveKeys::inUse() { return current; }
