// SPDX-License-Identifier: Apache-2.0
#include "screens/logic/SearchFolder.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

void appendUtf8(UChar32 c, std::string& out) {
    char bytes[U8_MAX_LENGTH];
    int32_t length = 0;
    UBool failed = false;
    U8_APPEND(bytes, length, U8_MAX_LENGTH, c, failed);
    if (!failed) out.append(bytes, static_cast<std::size_t>(length));
}

bool isMark(UChar32 c) { return u_charType(c) == U_NON_SPACING_MARK; }

// A character other than ASCII: lowered, or, when its decomposition holds marks, the
// decomposition's other characters lowered (so "Á" gives "a" and "ǖ" gives "u"). Characters
// whose decomposition has no marks (Hangul syllables) stay whole.
void appendFolded(UChar32 c, const icu::Normalizer2* decompose, std::string& out) {
    if (isMark(c)) return;
    icu::UnicodeString parts;
    if (decompose && decompose->getDecomposition(c, parts)) {
        bool marked = false;
        for (int32_t i = 0; i < parts.length(); i = parts.moveIndex32(i, 1)) {
            marked = marked || isMark(parts.char32At(i));
        }
        if (marked) {
            for (int32_t i = 0; i < parts.length(); i = parts.moveIndex32(i, 1)) {
                const UChar32 part = parts.char32At(i);
                if (!isMark(part)) appendUtf8(u_tolower(part), out);
            }
            return;
        }
    }
    appendUtf8(u_tolower(c), out);
}

constexpr std::uint64_t kEachByte = 0x0101010101010101;
constexpr std::uint64_t kHighBits = 0x8080808080808080;
// Eight bytes are read as one word, the first byte the lowest.
static_assert(std::endian::native == std::endian::little);

// The word's bytes with the capitals lowered: a byte from 'A' to 'Z' gets 0x20 added. Up to its
// first byte that is not ASCII no sum carries into the next byte.
std::uint64_t lowered(std::uint64_t word) {
    const std::uint64_t fromA = word + (0x80 - 'A') * kEachByte;
    const std::uint64_t pastZ = word + (0x80 - 'Z' - 1) * kEachByte;
    return word | ((fromA & ~pastZ & kHighBits) >> 2);
}

std::uint64_t loaded(const unsigned char* bytes, std::size_t size) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, size);
    return word;
}

// The last `size` bytes of a text of `length` bytes, 1 to 7 of them, as the low bytes of a word
// whose other bytes are 0: read in overlapping pieces that stay inside the text.
std::uint64_t tail(const unsigned char* text, std::size_t length, std::size_t size) {
    const unsigned char* end = text + length;
    if (length >= 8) return loaded(end - 8, 8) >> (8 * (8 - size));
    const unsigned char* bytes = end - size;
    if (size >= 4) return loaded(bytes, 4) | loaded(end - 4, 4) << (8 * (size - 4));
    if (size >= 2) return loaded(bytes, 2) | loaded(end - 2, 2) << (8 * (size - 2));
    return bytes[0];
}

}  // namespace

SearchFolder::SearchFolder() {
    UErrorCode status = U_ZERO_ERROR;
    decompose_ = icu::Normalizer2::getNFDInstance(status);
    if (U_FAILURE(status)) decompose_ = nullptr;
}

char* SearchFolder::write(std::string_view text, char* out, char* limit) {
    return writeOne(text, out, limit);
}

char* SearchFolder::writeLines(std::span<const std::string_view> texts, char* out, char* limit) {
    for (std::string_view text : texts) {
        if (!(out = writeOne(text, out, limit - 1))) return nullptr;
        *out++ = '\n';
    }
    return out;
}

inline char* SearchFolder::writeOne(std::string_view text, char* out, char* limit) {
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t length = text.size();
    for (std::size_t i = 0; i < length;) {
        if (limit - out < 8) return nullptr;
        // Up to eight bytes at a time, written whole: whatever lies past their first byte that is
        // not ASCII is overwritten by what follows or lies past the end.
        const std::size_t size = std::min<std::size_t>(length - i, 8);
        const std::uint64_t word = size == 8 ? loaded(in + i, 8) : tail(in, length, size);
        const std::uint64_t high = word & kHighBits;
        const std::uint64_t lowerWord = lowered(word);
        std::memcpy(out, &lowerWord, 8);
        const std::size_t ascii =
            high ? static_cast<std::size_t>(std::countr_zero(high)) / 8 : size;
        i += ascii;
        out += ascii;
        if (i == length || ascii == size) continue;
        // A character other than ASCII.
        if (limit - out < 8) return nullptr;
        if (in[i] >= 0xC2 && in[i] <= 0xDF && i + 1 < length && (in[i + 1] & 0xC0) == 0x80) {
            // Well-formed in two bytes: a lead byte that is not overlong, and a trail byte.
            const std::uint32_t c =
                (static_cast<std::uint32_t>(in[i] & 0x1F) << 6) | (in[i + 1] & 0x3F);
            if (twoBytes_[c - 0x80].size == Folding::unknown) [[unlikely]]
                learn(c);
            const Folding& known = twoBytes_[c - 0x80];
            std::memcpy(out, &known, 8);
            out += known.size;
            i += 2;
            continue;
        }
        auto next = static_cast<int32_t>(i);
        UChar32 c = 0;
        U8_NEXT(in, next, static_cast<int32_t>(length), c);
        std::string folding;
        if (c >= 0) appendFolded(c, decompose_, folding);
        if (static_cast<std::size_t>(limit - out) < folding.size() + 8) return nullptr;
        out = std::copy(folding.begin(), folding.end(), out);
        i = static_cast<std::size_t>(next);
    }
    return out;
}

void SearchFolder::learn(std::uint32_t c) {
    std::string folding;
    appendFolded(static_cast<UChar32>(c), decompose_, folding);
    Folding& known = twoBytes_[c - 0x80];
    // No character folds to more than twice its bytes (a few capitals of two bytes lower to
    // small letters of three).
    known.size = static_cast<std::uint8_t>(folding.copy(known.bytes, sizeof known.bytes));
}

void SearchFolder::append(std::string_view text, std::string& folded) {
    const std::size_t start = folded.size();
    for (std::size_t room = text.size() + 8;; room *= 2) {
        folded.resize(start + room);
        char* const at = folded.data() + start;
        if (char* const end = write(text, at, at + room)) {
            folded.resize(start + static_cast<std::size_t>(end - at));
            return;
        }
    }
}

void appendSearchFolded(std::string_view text, std::string& folded) {
    SearchFolder().append(text, folded);
}

std::string searchFolded(std::string_view text) {
    std::string folded;
    appendSearchFolded(text, folded);
    return folded;
}
