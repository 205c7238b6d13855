// SPDX-License-Identifier: Apache-2.0
#pragma once
// The search's folding of texts: small letters without accents or other non-spacing marks. Each
// character that carries marks is taken apart by ICU's canonical decomposition and its marks left
// out, and every letter is lowered by ICU's case mapping. Bytes that are not UTF-8 are left out.

#include <unicode/normalizer2.h>

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Folds many texts in a row, as a list's fields are folded for its searches. ASCII, most of the
// bytes of names, phones and addresses, is lowered eight bytes at a time without ICU; a
// character of two UTF-8 bytes (Latin letters with accents, Greek, Cyrillic, the combining marks)
// asks ICU the first time it is met and its folding is kept for the others; longer characters
// ask ICU each time.
class SearchFolder {
public:
    SearchFolder();
    // Writes the folding of text from out on and gives where it ends; none when it does not fit
    // before limit with eight bytes to spare (the folder writes eight bytes at a time). A folding
    // takes at most the text's bytes unless some character folds to more bytes than it has.
    char* write(std::string_view text, char* out, char* limit);
    // The same for texts one after the other, each followed by a line break.
    char* writeLines(std::span<const std::string_view> texts, char* out, char* limit);
    // Appends the folding of text to folded.
    void append(std::string_view text, std::string& folded);

private:
    // The folding of one character of two bytes, U+0080 to U+07FF, read and written as a word.
    struct Folding {
        static constexpr std::uint8_t unknown = 0xFF;
        char bytes[7];
        std::uint8_t size = unknown;
    };
    static_assert(sizeof(Folding) == 8);
    [[gnu::always_inline]] char* writeOne(std::string_view text, char* out, char* limit);
    // Asks ICU for the folding of the character c of two bytes.
    void learn(std::uint32_t c);

    const icu::Normalizer2* decompose_ = nullptr;
    std::array<Folding, 0x800 - 0x80> twoBytes_{};
};

std::string searchFolded(std::string_view text);
// The same, appended to `folded`.
void appendSearchFolded(std::string_view text, std::string& folded);
