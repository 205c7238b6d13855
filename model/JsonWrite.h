// SPDX-License-Identifier: Apache-2.0
#pragma once
// Writing request bodies: one JSON object, pretty-printed, members in the record's order.

#include <string>

#include <nlohmann/json.hpp>

using JsonBody = nlohmann::ordered_json;

// Texts that are not valid UTF-8 get their bad bytes replaced by U+FFFD instead of making the
// writer throw: a body is always produced.
inline std::string prettyJson(const JsonBody& body) {
    return body.dump(4, ' ', false, JsonBody::error_handler_t::replace);
}
