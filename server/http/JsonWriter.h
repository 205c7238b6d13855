#pragma once
// Writes one JSON text as it goes, through RapidJSON's writer: no document is built, and every
// string is escaped by the library. Records are written from a table of their keys and members
// (see AnswerForms).

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

// Strings are scanned for what needs escaping sixteen bytes at a time where the machine can.
#if defined(__SSE2__) && !defined(RAPIDJSON_SSE2)
#define RAPIDJSON_SSE2
#endif
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

class JsonWriter {
public:
    JsonWriter() : writer_(buffer_) {}

    void startObject() { writer_.StartObject(); }
    void endObject() { writer_.EndObject(); }
    void startArray() { writer_.StartArray(); }
    void endArray() { writer_.EndArray(); }
    void key(std::string_view name) {
        writer_.Key(name.data(), static_cast<rapidjson::SizeType>(name.size()));
    }

    void value(std::int64_t number) { writer_.Int64(number); }
    void value(double number) { writer_.Double(number); }
    void value(bool truth) { writer_.Bool(truth); }
    void value(std::string_view text) {
        writer_.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
    }
    void value(const std::string& text) { value(std::string_view(text)); }
    void value(const char* text) { value(std::string_view(text)); }

    // {"key": record.member, ...} in the order of the table.
    template <class Record, class... Members>
    void object(const Record& record, const std::tuple<Members...>& table) {
        startObject();
        members(record, table);
        endObject();
    }
    // The members alone, inside an object already started.
    template <class Record, class... Members>
    void members(const Record& record, const std::tuple<Members...>& table) {
        std::apply(
            [&](const auto&... member) {
                ((key(member.first), value(record.*member.second)), ...);
            },
            table);
    }

    // The text written so far.
    std::string text() const { return std::string(buffer_.GetString(), buffer_.GetSize()); }

private:
    rapidjson::StringBuffer buffer_;
    rapidjson::Writer<rapidjson::StringBuffer> writer_;
};

// One row of a key table: the JSON key and the record's member that holds its value.
template <class Record, class Member>
constexpr std::pair<const char*, Member Record::*> member(const char* key,
                                                          Member Record::*pointer) {
    return {key, pointer};
}
