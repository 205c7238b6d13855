// SPDX-License-Identifier: Apache-2.0
#pragma once
// One table of JSON keys per record: each key with the member it stands for, the way its value
// travels and the forms it belongs to. A record's strict readers and its request body are made
// from its table, so a key is written once.
//
//   enum : jsonkeys::Forms { body = 1, answer = 2 };
//   constexpr auto equipmentKeys = jsonkeys::table(
//       jsonkeys::key("idEquipamiento", &Equipment::idEquipamiento, answer),
//       jsonkeys::key<jsonkeys::DecimalText>("idCentroDeportivo", &Equipment::idCentroDeportivo,
//                                            body | answer), ...);
//   jsonkeys::read<equipmentKeys, answer>(value, equipment);   // every key of answer required
//   jsonkeys::write<equipmentKeys, body>(equipment);           // the body's text
//
// Reading walks the object once (jsonread::readMembers): the keys of the form are looked up,
// every other member is skipped as unknown, whatever it holds.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "model/AmountText.h"
#include "model/JsonRead.h"
#include "model/JsonWrite.h"
#include "platform/DateText.h"

namespace jsonkeys {

using jsonread::Value;

// The forms a key belongs to, one bit each; every record names its own.
using Forms = std::uint32_t;

// ---- how a value travels (read from an answer, written into a body) --------------------------

// By the member's type: integers as JSON integers, texts as strings, flags as booleans, amounts
// as numbers (integral or fractional).
struct Natural {
    static constexpr bool readsAsNatural = true;
    static bool read(Value& value, std::int64_t& out) { return jsonread::readInteger(value, out); }
    static bool read(Value& value, std::string& out) { return jsonread::readText(value, out); }
    static bool read(Value& value, Text& out) { return jsonread::readText(value, out); }
    static bool read(Value& value, bool& out) { return jsonread::readFlag(value, out); }
    static bool read(Value& value, double& out) { return jsonread::readNumber(value, out); }
    template <class T>
    static JsonBody write(const T& member) {
        return member;
    }
    static JsonBody write(const Text& member) { return std::string(member.view()); }
};

// An id read as a JSON integer and written as a string of its decimal digits.
struct DecimalText {
    static constexpr bool readsAsNatural = true;
    static bool read(Value& value, std::int64_t& out) { return jsonread::readInteger(value, out); }
    static JsonBody write(std::int64_t member) { return std::to_string(member); }
};

// An amount read as a number and written as a string (amountText).
struct AmountString {
    static bool read(Value& value, double& out) { return jsonread::readNumber(value, out); }
    static JsonBody write(double member) { return amountText(member); }
};

// A point in time as a text of the pattern.
template <const std::string_view& pattern>
struct DateText {
    static bool read(Value& value, Date& out) { return jsonread::readDate(value, pattern, out); }
    static JsonBody write(Date member) { return formatDate(member, pattern); }
};
using Day = DateText<DatePattern::day>;
using DayAndTime = DateText<DatePattern::dayAndTime>;

// A JSON array read element by element with the reader, in order; one bad element fails it.
// Only read: no body carries a list.
template <auto reader>
struct ListOf {
    template <class Ref>
    static bool read(Value& value, std::vector<Ref>& out) {
        auto list = jsonread::readList<Ref>(value, [](Value& item) { return reader(item); });
        if (!list) return false;
        out = std::move(*list);
        return true;
    }
};

// ---- keys and tables -------------------------------------------------------------------------

// How a reader reaches a key's member (detail::readKey): the keys whose member is a string, a
// record's Text or an integer read as Natural reads it share one way each, every other key has a
// way of its own.
enum class Reach : std::uint8_t { text, recordText, integer, own };

template <class Travel>
concept ReadsAsNatural = requires {
    requires Travel::readsAsNatural;
};

template <class Record, class Member, class Travel>
struct Key {
    static constexpr Reach reach = !ReadsAsNatural<Travel>                ? Reach::own
                                   : std::is_same_v<Member, std::string>  ? Reach::text
                                   : std::is_same_v<Member, Text>         ? Reach::recordText
                                   : std::is_same_v<Member, std::int64_t> ? Reach::integer
                                                                          : Reach::own;

    std::string_view name;
    Member Record::*member;
    Forms forms;

    bool read(Value& value, Record& record) const { return Travel::read(value, record.*member); }
    JsonBody write(const Record& record) const { return Travel::write(record.*member); }
};

template <class Travel = Natural, class Record, class Member>
constexpr Key<Record, Member, Travel> key(std::string_view name, Member Record::*member,
                                          Forms forms) {
    return {name, member, forms};
}

template <class Record, class Member, class Travel>
constexpr std::string Record::*textMember(const Key<Record, Member, Travel>& key) {
    if constexpr (Key<Record, Member, Travel>::reach == Reach::text) return key.member;
    return nullptr;
}

template <class Record, class Member, class Travel>
constexpr Text Record::*recordTextMember(const Key<Record, Member, Travel>& key) {
    if constexpr (Key<Record, Member, Travel>::reach == Reach::recordText) return key.member;
    return nullptr;
}

template <class Record, class Member, class Travel>
constexpr std::int64_t Record::*integerMember(const Key<Record, Member, Travel>& key) {
    if constexpr (Key<Record, Member, Travel>::reach == Reach::integer) return key.member;
    return nullptr;
}

template <class Record, class... Keys>
struct Table {
    using RecordType = Record;
    static constexpr std::size_t size = sizeof...(Keys);
    std::tuple<Keys...> keys;
    // By position: each key's name, forms and reach, and its member when reached as a string,
    // a Text or an integer (otherwise null).
    std::array<std::string_view, size> names;
    std::array<Forms, size> forms;
    std::array<Reach, size> reaches;
    std::array<std::string Record::*, size> textMembers;
    std::array<Text Record::*, size> recordTextMembers;
    std::array<std::int64_t Record::*, size> integerMembers;

    // How many keys belong to the form.
    constexpr std::size_t count(Forms form) const {
        std::size_t n = 0;
        for (Forms f : forms) n += (f & form) != 0;
        return n;
    }

    // The positions of the form's keys, in table order.
    template <std::size_t M>
    constexpr std::array<std::size_t, M> positions(Forms form) const {
        std::array<std::size_t, M> out{};
        std::size_t n = 0;
        for (std::size_t i = 0; i < size; ++i) {
            if (forms[i] & form) out[n++] = i;
        }
        return out;
    }
};

template <class Record, class... Members, class... Ways>
constexpr Table<Record, Key<Record, Members, Ways>...> table(Key<Record, Members, Ways>... keys) {
    return {{keys...},
            {keys.name...},
            {keys.forms...},
            {Key<Record, Members, Ways>::reach...},
            {textMember(keys)...},
            {recordTextMember(keys)...},
            {integerMember(keys)...}};
}

namespace detail {

// The keys of one form of a table, numbered 0 to size-1 in table order.
template <const auto& table, Forms form>
struct Form {
    static constexpr std::size_t size = table.count(form);
    static_assert(size > 0 && size <= 32);
    static constexpr std::array<std::size_t, size> positions = table.template positions<size>(form);

    template <std::size_t I>
    static constexpr const auto& key() {
        return std::get<positions[I]>(table.keys);
    }

    static constexpr std::array<std::string_view, size> names() {
        std::array<std::string_view, size> out{};
        for (std::size_t i = 0; i < size; ++i) out[i] = table.names[positions[i]];
        return out;
    }

    // Bit i for the i-th key of the form when it also belongs to `other`.
    static constexpr std::uint32_t bitsAlsoIn(Forms other) {
        std::uint32_t bits = 0;
        for (std::size_t i = 0; i < size; ++i) {
            if (table.forms[positions[i]] & other) bits |= std::uint32_t{1} << i;
        }
        return bits;
    }
};

// Reads the value into the member of the form's index-th key. The text keys share one way, the
// integer keys another, each reaching its member through the table's member pointers; only the
// other keys take a branch of their own. A branch per key would cost a jump through a table on
// every member, mispredicted on every record of a list.
template <const auto& table, Forms form, class Record, std::size_t... I>
bool readKey(int index, Value& value, Record& record, std::index_sequence<I...>) {
    using F = Form<table, form>;
    const std::size_t position = F::positions[static_cast<std::size_t>(index)];
    switch (table.reaches[position]) {
        case Reach::text: return jsonread::readText(value, record.*table.textMembers[position]);
        case Reach::recordText:
            return jsonread::readText(value, record.*table.recordTextMembers[position]);
        case Reach::integer:
            return jsonread::readInteger(value, record.*table.integerMembers[position]);
        case Reach::own: break;
    }
    bool ok = false;
    (void)((table.reaches[F::positions[I]] == Reach::own && index == static_cast<int>(I) &&
            (ok = F::template key<I>().read(value, record), true)) ||
           ...);
    return ok;
}

template <const auto& table, Forms form, class Record, std::size_t... I>
JsonBody writeKeys(const Record& record, std::index_sequence<I...>) {
    using F = Form<table, form>;
    JsonBody body = JsonBody::object();
    ((body[std::string(table.names[F::positions[I]])] = F::template key<I>().write(record)), ...);
    return body;
}

}  // namespace detail

// Reads the object into the record: the keys of `form` are read when present, those that also
// belong to `required` must be there. False when the value is not an object, a key's value does
// not fit, a key of the form appears twice or a required one is missing; the record may then be
// half filled.
template <const auto& table, Forms form, Forms required = form, class Record>
bool read(Value& value, Record& record) {
    using F = detail::Form<table, form>;
    static constexpr jsonread::Names<F::size> names{F::names()};
    static constexpr std::uint32_t requiredBits = F::bitsAlsoIn(required);
    const auto seen = jsonread::readMembers(value, names, [&record](int index, Value& member) {
        return detail::readKey<table, form>(index, member, record,
                                            std::make_index_sequence<F::size>{});
    });
    return seen && (*seen & requiredBits) == requiredBits;
}

// The form's keys with their values, as one JSON object in table order.
template <const auto& table, Forms form, class Record>
JsonBody object(const Record& record) {
    return detail::writeKeys<table, form>(
        record, std::make_index_sequence<detail::Form<table, form>::size>{});
}

// The pretty-printed body of the form's keys.
template <const auto& table, Forms form, class Record>
std::string write(const Record& record) {
    return prettyJson(object<table, form>(record));
}

}  // namespace jsonkeys
