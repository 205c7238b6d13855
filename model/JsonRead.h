// SPDX-License-Identifier: Apache-2.0
#pragma once
// Building blocks of the strict readers (simdjson On Demand, error codes, no exceptions).
// A reader walks an object's members once, in whatever order they come, dispatching on the
// key; members it does not know are skipped, a known member seen twice is an error.

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <simdjson.h>

#include "model/RecordPool.h"
#include "model/Text.h"
#include "model/UnusedValue.h"
#include "platform/DateText.h"

namespace jsonread {

using Value = simdjson::ondemand::value;

// Member names prepared for a quick match against keys: each name (at most 24 bytes) as three
// masked words, so that a key is compared with a name in a few instructions, without a branch
// per byte.
template <std::size_t N>
class Names {
public:
    static constexpr std::size_t maxLength = 24;

    consteval explicit Names(const std::array<std::string_view, N>& texts) : texts_(texts) {
        for (std::size_t i = 0; i < N; ++i) {
            if (texts_[i].size() > maxLength) throw "member name too long";
            for (std::size_t k = 0; k < texts_[i].size(); ++k) {
                const std::size_t word = k / 8;
                const std::size_t byte = k % 8;
                const unsigned shift =
                    8 * static_cast<unsigned>(
                            std::endian::native == std::endian::little ? byte : 7 - byte);
                words_[i][word] |= std::uint64_t{static_cast<unsigned char>(texts_[i][k])} << shift;
                masks_[i][word] |= std::uint64_t{0xff} << shift;
            }
        }
    }

    static constexpr std::size_t size() { return N; }
    constexpr std::string_view operator[](std::size_t i) const { return texts_[i]; }

    // Position of the key among the names, -1 when it is none of them. The key is compared as
    // written in the JSON text (the bytes after its opening quote up to the closing one); the
    // input's padding makes reading 24 bytes from its start safe. The search starts at `from`
    // (below N), where the next member usually is.
    int find(simdjson::ondemand::raw_json_string key, std::size_t from) const {
        const char* raw = key.raw();
        // Three separate word loads straight from the text (one wide copy to the stack read
        // back in halves would stall on store forwarding).
        const std::uint64_t head0 = word(raw);
        const std::uint64_t head1 = word(raw + 8);
        const std::uint64_t head2 = word(raw + 16);
        for (std::size_t k = 0; k < N; ++k) {
            const std::size_t i = from + k < N ? from + k : from + k - N;
            const std::uint64_t difference = ((head0 & masks_[i][0]) ^ words_[i][0]) |
                                             ((head1 & masks_[i][1]) ^ words_[i][1]) |
                                             ((head2 & masks_[i][2]) ^ words_[i][2]);
            if (difference == 0 && raw[texts_[i].size()] == '"') return static_cast<int>(i);
        }
        return -1;
    }

private:
    static std::uint64_t word(const char* bytes) {
        std::uint64_t w;
        std::memcpy(&w, bytes, sizeof w);
        return w;
    }

    std::array<std::string_view, N> texts_;
    std::array<std::array<std::uint64_t, 3>, N> words_{};
    std::array<std::array<std::uint64_t, 3>, N> masks_{};
};

// Reads an object: for every member named in names, read(index, value) must return true.
// Gives the bit mask (bit i for names[i]) of the members met, or nothing when the value is not
// an object, a member fails, or a named member appears twice.
// A backend writes every object of a list with its members in the same order, so each reader
// remembers on which name each position matched last time and tries that name first.
// Inlined into each record's reader: the tables live in headers, so their readers are no
// longer private to one file, and the compiler would otherwise call one shared copy per form,
// which costs a few per cent on a long list.
template <std::size_t N, class Read>
[[gnu::always_inline]] inline std::optional<std::uint32_t> readMembers(Value& value,
                                                                       const Names<N>& names,
                                                                       Read&& read) {
    static_assert(N <= 32);
    thread_local std::array<std::uint8_t, 32> lastOrder{};  // every entry below N
    simdjson::ondemand::object object;
    if (value.get_object().get(object)) return std::nullopt;
    std::uint32_t seen = 0;
    std::size_t position = 0;
    for (auto member : object) {
        if (member.error()) return std::nullopt;
        // Used in place: copying the field out of its result costs a stall on every member.
        simdjson::ondemand::field& field = member.value_unsafe();
        const std::size_t slot = position++ & (lastOrder.size() - 1);
        const int index = names.find(field.key(), lastOrder[slot]);
        if (index < 0) {
            if (!readUnused(field)) return std::nullopt;
            continue;
        }
        lastOrder[slot] = static_cast<std::uint8_t>(index);
        const std::uint32_t bit = std::uint32_t{1} << index;
        if (seen & bit) return std::nullopt;
        seen |= bit;
        if (!read(index, field.value())) return std::nullopt;
    }
    return seen;
}

// A text that fits the member's room is copied into it; a longer one gets a block of its exact
// size (assigning would grow the room to at least twice the old one: 30 bytes for a text of 16).
inline bool readText(Value& value, std::string& out) {
    std::string_view text;
    if (value.get_string().get(text)) return false;
    if (text.size() <= out.capacity()) {
        out.assign(text);
    } else {
        out = std::string(text);
    }
    return true;
}

// A record's text, kept where the read keeps its texts (RecordPool.h).
inline bool readText(Value& value, Text& out) {
    std::string_view text;
    if (value.get_string().get(text)) return false;
    keepText(text, out);
    return true;
}

// The text as it stands in the parser's buffer, valid until the next parse.
inline bool readTextView(Value& value, std::string_view& out) {
    return !value.get_string().get(out);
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
// The records are gathered in a buffer this thread keeps from list to list, and the result is
// allocated once at its final size: no regrowth, which for the many short lists (the
// reservations of each item) would cost more allocations than the records themselves.
template <class Ref, class ReadElement>
std::optional<std::vector<Ref>> readList(Value& value, ReadElement&& readElement) {
    thread_local std::vector<Ref> spare;
    struct Gathered {
        std::vector<Ref> refs = std::exchange(spare, {});  // empty when a read is under way
        Gathered() = default;
        Gathered(const Gathered&) = delete;
        Gathered& operator=(const Gathered&) = delete;
        ~Gathered() {
            refs.clear();
            spare = std::move(refs);
        }
    } gathered;
    simdjson::ondemand::array array;
    if (value.get_array().get(array)) return std::nullopt;
    for (auto element : array) {
        if (element.error()) return std::nullopt;
        std::optional<Ref> record = readElement(element.value_unsafe());
        if (!record) return std::nullopt;
        gathered.refs.push_back(std::move(*record));
    }
    return std::vector<Ref>(std::make_move_iterator(gathered.refs.begin()),
                            std::make_move_iterator(gathered.refs.end()));
}

}  // namespace jsonread
