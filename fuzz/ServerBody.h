// SPDX-License-Identifier: Apache-2.0
#pragma once
// Hands a fuzzer's input to one of centro-server's request-body readers as the route does: the
// body as it arrived. A body the reader does not take must be refused with 400 and a message;
// anything else (another status, an exception) is a fault.

#include "server/domain/Outcome.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

template <class Form>
int readAsTheServerDoes(const std::uint8_t* data, std::size_t size,
                        Outcome<Form> (*read)(std::string_view)) {
    const Outcome<Form> outcome = read(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!outcome.ok() &&
        (outcome.error().kind != Refusal::Kind::invalid || outcome.error().message.empty()))
        std::abort();
    return 0;
}
