#pragma once
// Building blocks of the strict readers (simdjson On Demand, error codes, no exceptions).
// A reader walks an object's members once, in whatever order they come, dispatching on the
// key; members it does not know are skipped, a known member seen twice is an error.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <simdjson.h>

#include "platform/DateText.h"

namespace jsonread {

using Value = simdjson::ondemand::value;

template <std::size_t N>
using Names = std::array<std::string_view, N>;

// Position of the key among names, -1 when it is none of them. Keys are compared as written
// in the JSON text (the bytes after the opening quote up to the closing one).
template <std::size_t N>
int memberIndex(simdjson::ondemand::raw_json_string key, const Names<N>& names) {
    for (std::size_t i = 0; i < N; ++i) {
        if (key.unsafe_is_equal(names[i])) return static_cast<int>(i);
    }
    return -1;
}

// Reads an object: for every member named in names, read(index, value) must return true.
// Gives the bit mask (bit i for names[i]) of the members met, or nothing when the value is not
// an object, a member fails, or a named member appears twice.
template <std::size_t N, class Read>
std::optional<std::uint32_t> readMembers(Value& value, const Names<N>& names, Read&& read) {
    static_assert(N <= 32);
    simdjson::ondemand::object object;
    if (value.get_object().get(object)) return std::nullopt;
    std::uint32_t seen = 0;
    for (auto member : object) {
        simdjson::ondemand::field field;
        if (std::move(member).get(field)) return std::nullopt;
        const int index = memberIndex(field.key(), names);
        if (index < 0) continue;
        const std::uint32_t bit = std::uint32_t{1} << index;
        if (seen & bit) return std::nullopt;
        seen |= bit;
        if (!read(index, field.value())) return std::nullopt;
    }
    return seen;
}

// Mask with the bits of the first n names.
constexpr std::uint32_t firstMembers(std::size_t n) {
    return n >= 32 ? ~std::uint32_t{0} : (std::uint32_t{1} << n) - 1;
}

inline bool readText(Value& value, std::string& out) {
    std::string_view text;
    if (value.get_string().get(text)) return false;
    out.assign(text);
    return true;
}

inline bool readInteger(Value& value, std::int64_t& out) { return !value.get_int64().get(out); }

inline bool readNumber(Value& value, double& out) { return !value.get_double().get(out); }

inline bool readFlag(Value& value, bool& out) { return !value.get_bool().get(out); }

inline bool readDate(Value& value, std::string_view pattern, Date& out) {
    std::string_view text;
    if (value.get_string().get(text)) return false;
    const std::optional<Date> date = parseDate(text, pattern);
    if (!date) return false;
    out = *date;
    return true;
}

// Reads an array whose every element gives a record; one failing element fails the whole list.
template <class Ref, class ReadElement>
std::optional<std::vector<Ref>> readList(Value& value, ReadElement&& readElement) {
    simdjson::ondemand::array array;
    if (value.get_array().get(array)) return std::nullopt;
    std::vector<Ref> list;
    for (auto element : array) {
        Value item;
        if (std::move(element).get(item)) return std::nullopt;
        std::optional<Ref> record = readElement(item);
        if (!record) return std::nullopt;
        list.push_back(std::move(*record));
    }
    return list;
}

}  // namespace jsonread
