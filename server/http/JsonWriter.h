// SPDX-License-Identifier: Apache-2.0
#pragma once
// Writes one JSON text as it goes, through RapidJSON's writer: no document is built, and every
// string is escaped by the library. Records are written from a table of their keys and members
// (see AnswerForms).

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <tuple>

// Strings are scanned for what needs escaping sixteen bytes at a time where the machine can.
#if defined(__SSE2__) && !defined(RAPIDJSON_SSE2)
#define RAPIDJSON_SSE2
#endif
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

// A member name written once, through the library, as it goes into every object that has it.
class JsonKey {
public:
    explicit JsonKey(std::string_view name);
    const std::string& written() const { return written_; }

private:
    std::string written_;
};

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
    // A key already written: the writer puts what goes before a key, then the key's text is
    // copied in whole.
    void key(const JsonKey& name) {
        writer_.RawValue("", 0, rapidjson::kStringType);
        const std::string& text = name.written();
        std::memcpy(buffer_.Push(text.size()), text.data(), text.size());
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
        roomFor(4096);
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
    // Keeps at least `bytes` free, doubling the buffer when it grows: a long list is copied
    // about once while it is written, not at every half again of its size.
    void roomFor(std::size_t bytes) {
        const std::size_t size = buffer_.GetSize();
        if (buffer_.stack_.GetCapacity() - size < bytes) {
            buffer_.Reserve(size + bytes);
        }
    }

    rapidjson::StringBuffer buffer_;
    rapidjson::Writer<rapidjson::StringBuffer> writer_;
};

// One row of a key table: the JSON key and the record's member that holds its value.
template <class Record, class Member>
std::pair<JsonKey, Member Record::*> member(std::string_view key, Member Record::*pointer) {
    return {JsonKey(key), pointer};
}
