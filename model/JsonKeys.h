// SPDX-License-Identifier: Apache-2.0
#pragma once
// One table of JSON keys per record: each key with the member it stands for, the way its value
// travels and the forms it belongs to. Both sides of the wire are made from these tables: the
// application's strict readers of answers and its request bodies, and the server's readers of
// those bodies and its answers. A key is written once, in its record's header.
//
// A table is a class template over the record type, so that the server's own entries (which
// keep dates as the texts they were sent as) use the very table of the application's record:
//
//   struct EquipmentForms { enum : jsonkeys::Forms { body = 1, answer = 2 }; };
//   template <class R = Equipment>
//   struct EquipmentKeys : EquipmentForms {
//       static constexpr auto table = jsonkeys::table(
//           jsonkeys::key("idEquipamiento", &R::idEquipamiento, answer),
//           jsonkeys::key<jsonkeys::DecimalText>("idCentroDeportivo", &R::idCentroDeportivo,
//                                                body | answer), ...);
//   };
//   jsonkeys::read<EquipmentKeys<>::table, answer>(value, equipment);   // the application
//   jsonkeys::write<EquipmentKeys<>::table, body>(equipment);           // the body's text
//   jsonkeys::readBody<EquipmentKeys<EquipmentEntry>::table, body>(text, entry);  // the server
//   jsonkeys::writeAnswer<EquipmentKeys<EquipmentEntry>::table, answer>(writer, entry);
//
// A form is a set of keys; whether its values travel the body's way or the answer's way is
// the function's choice (ids, for one, are decimal texts in bodies and numbers in answers).
// Reading walks the object once (jsonread::readMembers): the keys of the form are looked up,
// every other member is skipped as unknown, whatever it holds.

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "model/AmountCents.h"
#include "model/AmountText.h"
#include "model/DecimalId.h"
#include "model/FeeAmountRule.h"
#include "model/JsonRead.h"
#include "model/JsonWriter.h"
#include "model/sepa/CentsText.h"
#include "platform/DateText.h"

namespace jsonkeys {

using jsonread::Value;

// The forms a key belongs to, one bit each; every record names its own.
using Forms = std::uint32_t;

// ---- how a value travels ---------------------------------------------------------------------
// Each way has four parts: read (from an answer, by the application), write (into a body, by
// the application), readBody (from a body, by the server: empty when the value fits, otherwise
// what it must be) and writeAnswer (into an answer, by the server).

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
    static void write(JsonWriter& writer, const T& member) {
        writer.value(member);
    }
    static void write(JsonWriter& writer, const Text& member) { writer.value(member.view()); }
    template <class T>
    static void writeAnswer(JsonWriter& writer, const T& member) {
        writer.value(member);
    }

    static std::string readBody(Value& value, std::int64_t& out) {
        return jsonread::readInteger(value, out) ? std::string() : "an integer";
    }
    static std::string readBody(Value& value, bool& out) {
        return jsonread::readFlag(value, out) ? std::string() : "true or false";
    }
    // PostgreSQL cannot store the character U+0000 in a text; neither engine takes it, so
    // both answer alike.
    static std::string readBody(Value& value, std::string& out) {
        std::string_view text;
        if (!jsonread::readTextView(value, text) || text.find('\0') != std::string_view::npos)
            return "a string without U+0000";
        out.assign(text);
        return {};
    }
};

// A text that may say nothing: left out of a body or an answer while it is empty, otherwise as
// Natural has it. A form that lists it without requiring it reads its absence as empty.
struct TextIfAny : Natural {
    static bool written(const std::string& member) { return !member.empty(); }
};

// An id read from an answer as a JSON integer and written into a body as a string of its
// decimal digits (parseDecimalId).
struct DecimalText {
    static constexpr bool readsAsNatural = true;
    static bool read(Value& value, std::int64_t& out) { return jsonread::readInteger(value, out); }
    static void write(JsonWriter& writer, std::int64_t member) {
        char digits[24];
        const auto written = std::to_chars(digits, digits + sizeof digits, member);
        writer.value(std::string_view(digits, static_cast<std::size_t>(written.ptr - digits)));
    }
    static std::string readBody(Value& value, std::int64_t& out) {
        std::string_view text;
        const std::optional<std::int64_t> number =
            jsonread::readTextView(value, text) ? parseDecimalId(text) : std::nullopt;
        if (!number) return "a string of decimal digits";
        out = *number;
        return {};
    }
    static void writeAnswer(JsonWriter& writer, std::int64_t member) { writer.value(member); }
};

// An amount read from an answer as a number and written into a body as a string (amountText)
// that the fee rule takes (model/FeeAmountRule.h).
struct AmountString {
    static bool read(Value& value, double& out) { return jsonread::readNumber(value, out); }
    static void write(JsonWriter& writer, double member) { writer.value(amountText(member)); }
    static std::string readBody(Value& value, double& out) {
        std::string_view text;
        double amount = 0;
        bool valid = false;
        if (jsonread::readTextView(value, text)) {
            const auto [end, error] =
                std::from_chars(text.data(), text.data() + text.size(), amount);
            valid = !text.empty() && error == std::errc() && end == text.data() + text.size() &&
                    isFeeAmountInRange(amount);
        }
        if (!valid) return "a string holding a decimal number from -1000000000 to 1000000000";
        out = amount;
        return {};
    }
    static void writeAnswer(JsonWriter& writer, double member) { writer.value(member); }
};

// An amount of money in whole cents (model/AmountCents.h): a number in answers (45.5), a decimal
// string in bodies ("45.50"), not negative, with at most two decimals, at most a thousand
// million. A member that may hold nothing is left out of a body while it does.
struct Cents {
    static bool read(Value& value, std::int64_t& out) {
        double amount = 0;
        const std::optional<std::int64_t> cents =
            jsonread::readNumber(value, amount) ? centsOfNumber(amount) : std::nullopt;
        if (cents) out = *cents;
        return cents.has_value();
    }
    static bool read(Value& value, std::optional<std::int64_t>& out) {
        std::int64_t cents = 0;
        if (!read(value, cents)) return false;
        out = cents;
        return true;
    }
    static bool written(const std::optional<std::int64_t>& member) { return member.has_value(); }
    static void write(JsonWriter& writer, std::int64_t member) {
        writer.value(sepa::centsText(member));
    }
    static void write(JsonWriter& writer, const std::optional<std::int64_t>& member) {
        write(writer, member.value_or(0));
    }
    static std::string readBody(Value& value, std::optional<std::int64_t>& out) {
        std::string_view text;
        const std::optional<std::int64_t> cents =
            jsonread::readTextView(value, text) ? parseCents(text) : std::nullopt;
        if (!cents) {
            return "a string holding an amount from 0 to 1000000000 with at most two decimals";
        }
        out = cents;
        return {};
    }
    static void writeAnswer(JsonWriter& writer, std::int64_t member) {
        writer.value(amountOfCents(member));
    }
};

// A point in time as a text of the pattern. The server keeps the text as it was sent.
template <const std::string_view& pattern>
struct DateText {
    static bool read(Value& value, Date& out) { return jsonread::readDate(value, pattern, out); }
    static void write(JsonWriter& writer, Date member) {
        writer.value(formatDate(member, pattern));
    }
    static std::string readBody(Value& value, std::string& out) {
        std::string_view text;
        if (!jsonread::readTextView(value, text) || !parseDate(text, pattern))
            return "a date \"" + std::string(pattern) + "\"";
        out.assign(text);
        return {};
    }
    static void writeAnswer(JsonWriter& writer, std::string_view member) { writer.value(member); }
};
using Day = DateText<DatePattern::day>;
using DayAndTime = DateText<DatePattern::dayAndTime>;

// A day that may be unknown: null while it is, otherwise a Day. The server keeps an unknown day
// as an empty text.
struct OptionalDay {
    static bool isNull(Value& value) {
        bool null = false;
        return !value.is_null().get(null) && null;
    }
    static bool read(Value& value, std::optional<Date>& out) {
        if (isNull(value)) {
            out.reset();
            return true;
        }
        Date date{};
        if (!jsonread::readDate(value, DatePattern::day, date)) return false;
        out = date;
        return true;
    }
    static void write(JsonWriter& writer, const std::optional<Date>& member) {
        if (member) {
            Day::write(writer, *member);
        } else {
            writer.null();
        }
    }
    static std::string readBody(Value& value, std::string& out) {
        if (isNull(value)) {
            out.clear();
            return {};
        }
        const std::string fault = Day::readBody(value, out);
        return fault.empty() ? fault : fault + " or null";
    }
    static void writeAnswer(JsonWriter& writer, std::string_view member) {
        if (member.empty()) {
            writer.null();
        } else {
            writer.value(member);
        }
    }
};

namespace detail {
template <class T>
const T& record(const T& element) {
    return element;
}
template <class T>
const T& record(const std::shared_ptr<T>& element) {
    return *element;
}
}  // namespace detail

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
    // Whether the member goes into a body or an answer: a way may leave out one that holds
    // nothing.
    bool written(const Record& record) const {
        if constexpr (requires { Travel::written(record.*member); }) {
            return Travel::written(record.*member);
        } else {
            return true;
        }
    }
    void write(JsonWriter& writer, const Record& record) const {
        Travel::write(writer, record.*member);
    }
    std::string readBody(Value& value, Record& record) const {
        return Travel::readBody(value, record.*member);
    }
    void writeAnswer(JsonWriter& writer, const Record& record) const {
        Travel::writeAnswer(writer, record.*member);
    }
};

// A key's name is written as it stands (JsonWriter::plainKey): letters and digits only.
constexpr bool plainName(std::string_view name) {
    for (char c : name) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return !name.empty();
}

template <class Travel = Natural, class Record, class Member>
constexpr Key<Record, Member, Travel> key(std::string_view name, Member Record::*member,
                                          Forms forms) {
    if (!plainName(name)) throw "a key's name is letters and digits";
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
void writeKeys(JsonWriter& writer, const Record& record, std::index_sequence<I...>) {
    using F = Form<table, form>;
    ((F::template key<I>().written(record) ? (writer.plainKey(table.names[F::positions[I]]),
                                              F::template key<I>().write(writer, record))
                                           : void()),
     ...);
}

template <const auto& table, Forms form, class Record, std::size_t... I>
void writeAnswerKeys(JsonWriter& writer, const Record& record, std::index_sequence<I...>) {
    using F = Form<table, form>;
    ((F::template key<I>().written(record) ? (writer.plainKey(table.names[F::positions[I]]),
                                              F::template key<I>().writeAnswer(writer, record))
                                           : void()),
     ...);
}

// Reads the value into the member of the form's index-th key the body's way.
template <const auto& table, Forms form, class Record, std::size_t... I>
std::string readBodyKey(int index, Value& value, Record& record, std::index_sequence<I...>) {
    std::string fault;
    (void)((index == static_cast<int>(I) &&
            (fault = Form<table, form>::template key<I>().readBody(value, record), true)) ||
           ...);
    return fault;
}

inline std::string memberFault(std::string_view name, std::string_view what) {
    return "member \"" + std::string(name) + "\" " + std::string(what);
}

}  // namespace detail

// Reads the object into the record: the keys of `form` are read when present, those that also
// belong to `required` must be there. False when the value is not an object, a key's value does
// not fit, a key of the form appears twice or a required one is missing; the record may then be
// half filled.
template <const auto& table, Forms form, Forms required = form, class Record>
[[gnu::always_inline]] inline bool read(Value& value, Record& record) {
    using F = detail::Form<table, form>;
    static constexpr jsonread::Names<F::size> names{F::names()};
    static constexpr std::uint32_t requiredBits = F::bitsAlsoIn(required);
    const auto seen = jsonread::readMembers(value, names, [&record](int index, Value& member) {
        return detail::readKey<table, form>(index, member, record,
                                            std::make_index_sequence<F::size>{});
    });
    return seen && (*seen & requiredBits) == requiredBits;
}

// The form's keys with their values the body's way, inside an object already started.
template <const auto& table, Forms form, class Record>
void writeMembers(JsonWriter& writer, const Record& record) {
    detail::writeKeys<table, form>(writer, record,
                                   std::make_index_sequence<detail::Form<table, form>::size>{});
}

// The body of the form's keys, one JSON object in table order, pretty-printed unless asked.
template <const auto& table, Forms form, class Record>
std::string write(const Record& record, JsonWriter::Layout layout = JsonWriter::Layout::pretty) {
    JsonWriter writer(layout);
    writer.startObject();
    writeMembers<table, form>(writer, record);
    writer.endObject();
    return std::move(writer).text();
}

// The form's keys with their values the answer's way, as one object in table order.
template <const auto& table, Forms form, class Record>
void writeAnswer(JsonWriter& writer, const Record& record) {
    writer.startObject();
    detail::writeAnswerKeys<table, form>(
        writer, record, std::make_index_sequence<detail::Form<table, form>::size>{});
    writer.endObject();
}

// Bit i for the i-th key of `form` (in table order) that also belongs to `other`.
template <const auto& table, Forms form>
constexpr std::uint32_t keysAlsoIn(Forms other) {
    return detail::Form<table, form>::bitsAlsoIn(other);
}

// Reads an object of a body into the record the body's way: the keys of `form` when present,
// once each, and those also in `required` without fail; other members are skipped. Empty when
// it is read, otherwise the first fault met: a member that does not fit (in the body's order),
// then a missing one (in the table's). `met`, when given, gets the bits of the keys met
// (keysAlsoIn).
template <const auto& table, Forms form, Forms required = form, class Record>
std::string readBodyObject(Value& value, Record& record, std::uint32_t* met = nullptr) {
    using F = detail::Form<table, form>;
    static constexpr jsonread::Names<F::size> names{F::names()};
    static constexpr std::uint32_t requiredBits = F::bitsAlsoIn(required);
    simdjson::ondemand::object object;
    if (value.get_object().get(object)) return "the body must be a JSON object";
    std::uint32_t seen = 0;
    for (auto member : object) {
        if (member.error()) return "the body is not JSON";
        simdjson::ondemand::field& field = member.value_unsafe();
        const int index = names.find(field.key(), 0);
        if (index < 0) {
            if (!jsonread::readUnused(field)) return "the body is not JSON";
            continue;
        }
        const auto position = static_cast<std::size_t>(index);
        const std::uint32_t bit = std::uint32_t{1} << index;
        if (seen & bit) return detail::memberFault(names[position], "appears twice");
        seen |= bit;
        const std::string fault = detail::readBodyKey<table, form>(
            index, field.value(), record, std::make_index_sequence<F::size>{});
        if (!fault.empty()) return detail::memberFault(names[position], "must be " + fault);
    }
    for (std::size_t i = 0; i < F::size; ++i) {
        if ((requiredBits & ~seen) & (std::uint32_t{1} << i))
            return detail::memberFault(names[i], "is missing");
    }
    if (met) *met = seen;
    return {};
}

// Runs read(value) on the whole text, parsed on a parser this thread keeps; the text must be
// one JSON object and nothing after it. Empty when read, otherwise the fault.
std::string readWholeBody(std::string_view body, const std::function<std::string(Value&)>& read);

// Reads a whole request body, one JSON object, into the record (readBodyObject).
template <const auto& table, Forms form, Forms required = form, class Record>
std::string readBody(std::string_view body, Record& record, std::uint32_t* met = nullptr) {
    return readWholeBody(body, [&record, met](Value& value) {
        return readBodyObject<table, form, required>(value, record, met);
    });
}

// A JSON array read element by element with the reader, in order; one bad element fails it.
// Written the answer's way, each element as the `answer` form of its table, Keys<Element>.
// No body carries a list.
template <template <class> class Keys, auto reader>
struct ListOf {
    template <class Ref>
    static bool read(Value& value, std::vector<Ref>& out) {
        auto list = jsonread::readList<Ref>(value, [](Value& item) { return reader(item); });
        if (!list) return false;
        out = std::move(*list);
        return true;
    }
    template <class Element>
    static void writeAnswer(JsonWriter& writer, const std::vector<Element>& list) {
        writer.startArray();
        for (const Element& element : list) {
            const auto& record = detail::record(element);
            using Table = Keys<std::remove_cvref_t<decltype(record)>>;
            jsonkeys::writeAnswer<Table::table, Table::answer>(writer, record);
        }
        writer.endArray();
    }
};

}  // namespace jsonkeys
