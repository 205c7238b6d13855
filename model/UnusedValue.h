// SPDX-License-Identifier: Apache-2.0
#pragma once
// A member a reader has no use for is still read to its end: On Demand would otherwise step over
// it by counting brackets, and a body such as {"idUsuario": 4, "extra": (} would pass as JSON.

#include <simdjson.h>

#include <string_view>

namespace jsonread {

inline bool readUnused(simdjson::ondemand::field& member);

// True when the value is JSON: every key, string, number and literal in it reads.
inline bool readUnused(simdjson::ondemand::value value) {
    using simdjson::ondemand::json_type;
    json_type type;
    if (value.type().get(type)) return false;
    switch (type) {
        case json_type::array: {
            simdjson::ondemand::array array;
            if (value.get_array().get(array)) return false;
            for (auto element : array) {
                if (element.error() || !readUnused(element.value_unsafe())) return false;
            }
            return true;
        }
        case json_type::object: {
            simdjson::ondemand::object object;
            if (value.get_object().get(object)) return false;
            for (auto member : object) {
                if (member.error() || !readUnused(member.value_unsafe())) return false;
            }
            return true;
        }
        case json_type::number: {
            simdjson::ondemand::number number;
            return !value.get_number().get(number);
        }
        case json_type::string: {
            std::string_view text;
            return !value.get_string().get(text);
        }
        case json_type::boolean: {
            bool flag;
            return !value.get_bool().get(flag);
        }
        case json_type::null: {
            bool null = false;
            return !value.is_null().get(null) && null;
        }
    }
    return false;
}

// The same for a whole member, its key included.
inline bool readUnused(simdjson::ondemand::field& member) {
    std::string_view key;
    return !member.unescaped_key().get(key) && readUnused(member.value());
}

}  // namespace jsonread
