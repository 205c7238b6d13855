// SPDX-License-Identifier: Apache-2.0
#include "model/JsonWriter.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace {

constexpr std::uint64_t everyByte(std::uint8_t byte) { return 0x0101010101010101ULL * byte; }

// The bytes of the word that a string cannot hold as they are, each marked by its high bit:
// below 0x20, '"', '\\' and from 0x80 up. A mark above the first true one may be false (a
// borrow runs upwards), so only the lowest mark is exact, which is the one used.
std::uint64_t needsEscaping(std::uint64_t word) {
    const std::uint64_t high = everyByte(0x80);
    const auto zeroByte = [](std::uint64_t w) {
        return (w - everyByte(0x01)) & ~w & everyByte(0x80);
    };
    const std::uint64_t control = (word - everyByte(0x20)) & ~word & high;
    return control | zeroByte(word ^ everyByte('"')) | zeroByte(word ^ everyByte('\\')) |
           (word & high);
}

bool plainByte(unsigned char byte) {
    return byte >= 0x20 && byte != '"' && byte != '\\' && byte < 0x80;
}

// How many bytes from the start need no escaping.
std::size_t plainPrefix(std::string_view text) {
    std::size_t i = 0;
    if constexpr (std::endian::native == std::endian::little) {
        for (; i + 8 <= text.size(); i += 8) {
            std::uint64_t word;
            std::memcpy(&word, text.data() + i, sizeof word);
            if (const std::uint64_t marks = needsEscaping(word)) {
                return i + static_cast<std::size_t>(std::countr_zero(marks)) / 8;
            }
        }
    }
    while (i < text.size() && plainByte(static_cast<unsigned char>(text[i]))) ++i;
    return i;
}

// The length of the UTF-8 sequence at the start of the text, or, when it is not one, the
// negated number of bytes (at least 1) that make up the bad part: the lead byte and the
// continuation bytes that fitted before the first that did not.
int utf8Sequence(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    int length = 0;
    unsigned char low = 0x80;  // the range of the second byte, narrower after some leads
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing beyond U+10FFFF
    } else {
        return -1;
    }
    for (int k = 1; k < length; ++k) {
        const std::size_t i = static_cast<std::size_t>(k);
        if (i >= text.size()) return -k;
        const unsigned char from = k == 1 ? low : 0x80;
        const unsigned char to = k == 1 ? high : 0xBF;
        if (byte(i) < from || byte(i) > to) return -k;
    }
    return length;
}

}  // namespace

void JsonWriter::open(char bracket) {
    separate();
    if (depth_ + 1 >= maxDepth) throw std::length_error("JSON nested too deeply to write");
    text_.push_back(bracket);
    ++depth_;
    filled_ &= ~(std::uint64_t{1} << depth_);
}

void JsonWriter::close(char bracket) {
    const bool filled = (filled_ >> depth_) & 1;
    --depth_;
    if (pretty_ && filled) newLine(depth_);
    text_.push_back(bracket);
}

void JsonWriter::separate() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (depth_ == 0) return;
    const std::uint64_t bit = std::uint64_t{1} << depth_;
    if (filled_ & bit) text_.push_back(',');
    filled_ |= bit;
    if (pretty_) newLine(depth_);
}

void JsonWriter::newLine(int depth) {
    text_.push_back('\n');
    text_.append(static_cast<std::size_t>(depth) * 4, ' ');
}

void JsonWriter::key(std::string_view name) {
    separate();
    writeString(name);
    text_.append(pretty_ ? ": " : ":");
    afterKey_ = true;
}

void JsonWriter::plainKey(std::string_view name) {
    separate();
    text_.push_back('"');
    text_.append(name);
    text_.append(pretty_ ? "\": " : "\":");
    afterKey_ = true;
}

void JsonWriter::value(std::int64_t number) {
    separate();
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, number);
    text_.append(digits, written.ptr);
}

void JsonWriter::value(double number) {
    separate();
    if (!std::isfinite(number)) {
        text_.append("null");
        return;
    }
    char digits[32];
    const auto written = std::to_chars(digits, digits + sizeof digits, number);
    const std::string_view shortest(digits, static_cast<std::size_t>(written.ptr - digits));
    text_.append(shortest);
    if (shortest.find_first_of(".e") == std::string_view::npos) text_.append(".0");
}

void JsonWriter::null() {
    separate();
    text_.append("null");
}

void JsonWriter::value(bool truth) {
    separate();
    text_.append(truth ? "true" : "false");
}

void JsonWriter::value(std::string_view text) {
    separate();
    writeString(text);
}

void JsonWriter::writeString(std::string_view text) {
    const std::size_t plain = plainPrefix(text);
    text_.reserve(text_.size() + text.size() + 2);
    text_.push_back('"');
    text_.append(text.data(), plain);
    if (plain < text.size()) writeEscaped(text.substr(plain));
    text_.push_back('"');
}

void JsonWriter::writeEscaped(std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    while (!text.empty()) {
        const std::size_t plain = plainPrefix(text);
        text_.append(text.data(), plain);
        text.remove_prefix(plain);
        if (text.empty()) return;
        const auto byte = static_cast<unsigned char>(text.front());
        if (byte >= 0x80) {
            const int sequence = utf8Sequence(text);
            if (sequence > 0) {
                text_.append(text.data(), static_cast<std::size_t>(sequence));
            } else {
                text_.append("\xEF\xBF\xBD");
            }
            text.remove_prefix(static_cast<std::size_t>(sequence > 0 ? sequence : -sequence));
            continue;
        }
        text.remove_prefix(1);
        switch (byte) {
            case '"': text_.append("\\\""); break;
            case '\\': text_.append("\\\\"); break;
            case '\b': text_.append("\\b"); break;
            case '\f': text_.append("\\f"); break;
            case '\n': text_.append("\\n"); break;
            case '\r': text_.append("\\r"); break;
            case '\t': text_.append("\\t"); break;
            default:
                text_.append("\\u00");
                text_.push_back(hex[byte >> 4]);
                text_.push_back(hex[byte & 0xF]);
        }
    }
}
