// SPDX-License-Identifier: Apache-2.0
#pragma once
// Writes one JSON text as it goes, without a document: the application's request bodies
// (pretty-printed, four spaces) and the server's answers (compact). Records are written from
// their key tables (model/JsonKeys.h).
//
// A string that needs no escaping (no quote, backslash, control character or byte beyond
// ASCII, which is what almost every name and id text is) is found eight bytes at a time and
// copied whole. Other strings are escaped as JSON requires; bytes that are not UTF-8 are
// written as U+FFFD, so a text is always produced. Containers nest at most 62 levels deep
// (deeper throws std::length_error); no form comes near.

#include <cstdint>
#include <string>
#include <string_view>

class JsonWriter {
public:
    enum class Layout { compact, pretty };

    explicit JsonWriter(Layout layout = Layout::compact) : pretty_(layout == Layout::pretty) {}

    void startObject() { open('{'); }
    void endObject() { close('}'); }
    void startArray() { open('['); }
    void endArray() { close(']'); }

    // A member's name, escaped like any string.
    void key(std::string_view name);
    // A member's name known to need no escaping (the names of the key tables).
    void plainKey(std::string_view name);

    void value(std::int64_t number);
    // The shortest text that reads back as the same double, with ".0" when it would read as an
    // integer; null for a value that is not finite.
    void value(double number);
    void value(bool truth);
    void value(std::string_view text);
    void value(const std::string& text) { value(std::string_view(text)); }
    void value(const char* text) { value(std::string_view(text)); }
    void null();

    // Keeps room for at least `bytes` more without growing.
    void reserve(std::size_t bytes) { text_.reserve(text_.size() + bytes); }

    const std::string& text() const& { return text_; }
    std::string text() && { return std::move(text_); }

private:
    static constexpr int maxDepth = 64;

    void open(char bracket);
    void close(char bracket);
    // What goes before a value or a key: the comma after the one before, and in the pretty
    // layout the new line and the indent.
    void separate();
    void newLine(int depth);
    void writeString(std::string_view text);
    void writeEscaped(std::string_view text);

    std::string text_;
    bool pretty_;
    bool afterKey_ = false;
    int depth_ = 0;
    std::uint64_t filled_ = 0;  // bit d: the container open at depth d holds something
};
