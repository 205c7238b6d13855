// SPDX-License-Identifier: Apache-2.0
#pragma once
// Hands a fuzzer's input to a reader the way the request frame hands it a 200 body: a string of
// the body's size whose buffer ends exactly simdjson's padding after it (so a reader that looks
// further than the padding allows runs off the allocation), read by the frame's own body reading.
//
// The frame never lets a reader accept a body that is not JSON: when the reader takes the body,
// another JSON reader (nlohmann's) must take it too.

#include "services/RequestFrame.h"

#include <simdjson.h>
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

template <class Reader>
int readAsTheFrameDoes(const std::uint8_t* data, std::size_t size, Reader reader) {
    std::string body;
    body.reserve(size + simdjson::SIMDJSON_PADDING);
    body.assign(reinterpret_cast<const char*>(data), size);
    const auto outcome = request_frame_detail::readBody(
        body, [&](simdjson::ondemand::value value) { return reader(value).has_value(); });
    if (outcome == request_frame_detail::BodyRead::read &&
        !nlohmann::json::accept(reinterpret_cast<const char*>(data),
                                reinterpret_cast<const char*>(data) + size))
        std::abort();
    return 0;
}
