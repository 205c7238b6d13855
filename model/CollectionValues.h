// SPDX-License-Identifier: Apache-2.0
#pragma once
// How the values of the direct-debit records travel: calendar days as "2027-02-01", amounts in
// euros read into whole cents without passing through a binary fraction, and texts that may be
// null.

#include <chrono>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "model/JsonRead.h"
#include "model/JsonWriter.h"

// "2027-02-01" for 1 February 2027.
std::string isoDayText(std::chrono::year_month_day day);
// The day of a text "yyyy-mm-dd" (four, two and two digits), nothing for any other text or a
// day the calendar lacks.
std::optional<std::chrono::year_month_day> parseIsoDay(std::string_view text);

// The cents of a JSON number of euros written with at most two decimals ("1035", "1035.0",
// "-7.5"; more decimals only when they are zeros): nothing for any other text, an exponent, or
// more than 999999999999 euros.
std::optional<std::int64_t> centsOfNumberText(std::string_view number);

namespace jsonkeys {

struct IsoDay {
    static bool read(jsonread::Value& value, std::chrono::year_month_day& out) {
        std::string_view text;
        if (!jsonread::readTextView(value, text)) return false;
        const auto day = parseIsoDay(text);
        if (day) out = *day;
        return day.has_value();
    }
    static void write(JsonWriter& writer, std::chrono::year_month_day member) {
        writer.value(isoDayText(member));
    }
    // The server keeps a day as the text it was sent as.
    static std::string readBody(jsonread::Value& value, std::string& out) {
        std::string_view text;
        if (!jsonread::readTextView(value, text) || !parseIsoDay(text))
            return "a date \"yyyy-MM-dd\"";
        out.assign(text);
        return {};
    }
    static void writeAnswer(JsonWriter& writer, std::string_view member) { writer.value(member); }
};

// A day that a member may lack: left out while it holds none.
struct IsoDayIfAny {
    static bool read(jsonread::Value& value, std::optional<std::chrono::year_month_day>& out) {
        std::chrono::year_month_day day{};
        if (!IsoDay::read(value, day)) return false;
        out = day;
        return true;
    }
    template <class Day>
    static bool written(const std::optional<Day>& member) {
        return member.has_value();
    }
    // The server keeps the day as the text it was sent as.
    static void writeAnswer(JsonWriter& writer, const std::optional<std::string>& member) {
        writer.value(member.value_or(""));
    }
};

struct EuroCents {
    static bool read(jsonread::Value& value, std::int64_t& out) {
        simdjson::ondemand::number_type type;
        if (value.get_number_type().get(type)) return false;
        const auto cents = centsOfNumberText(value.raw_json_token());
        if (cents) out = *cents;
        return cents.has_value();
    }
    static void writeAnswer(JsonWriter& writer, std::int64_t member) {
        writer.value(static_cast<double>(member) / 100.0);
    }
};

// A string, or null for none.
struct NullableText {
    static bool read(jsonread::Value& value, std::optional<std::string>& out) {
        bool null = false;
        if (!value.is_null().get(null) && null) {
            out.reset();
            return true;
        }
        std::string text;
        if (!jsonread::readText(value, text)) return false;
        out = std::move(text);
        return true;
    }
    static void write(JsonWriter& writer, const std::optional<std::string>& member) {
        if (member) {
            writer.value(*member);
        } else {
            writer.value(std::numeric_limits<double>::quiet_NaN());  // the writer's null
        }
    }
    static void writeAnswer(JsonWriter& writer, const std::optional<std::string>& member) {
        write(writer, member);
    }
    // A body's member of this kind is always a text (no body carries a null one).
    static std::string readBody(jsonread::Value& value, std::optional<std::string>& out) {
        std::string_view text;
        if (!jsonread::readTextView(value, text) || text.find('\0') != std::string_view::npos)
            return "a string without U+0000";
        out.emplace(text);
        return {};
    }
};

}  // namespace jsonkeys
