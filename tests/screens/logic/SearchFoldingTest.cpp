// SPDX-License-Identifier: Apache-2.0
// The search's folding of a text: small letters without accents, as ICU's transliteration
// "NFD; [:Nonspacing Mark:] Remove; Lower; NFC" gives them, for the letters of people's names.

#include "screens/logic/ClientSearch.h"

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace {

std::string transliterated(const std::string& text) {
    static UErrorCode status = U_ZERO_ERROR;
    static const std::unique_ptr<icu::Transliterator> fold(icu::Transliterator::createInstance(
        "NFD; [:Nonspacing Mark:] Remove; Lower; NFC", UTRANS_FORWARD, status));
    EXPECT_TRUE(U_SUCCESS(status));
    icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(text);
    fold->transliterate(unicode);
    std::string out;
    unicode.toUTF8String(out);
    return out;
}

TEST(SearchFoldingTest, FoldsAsIcusTransliterationOfMarksAndCase) {
    const struct {
        const char* text;
        const char* folded;
    } cases[] = {
        {"Álvarez Núñez", "alvarez nunez"},
        {"A\xCC\x81lvarez", "alvarez"},  // the accent as a mark of its own
        {"ÍÑIGO Çàò", "inigo cao"},
        {"Łódź Ærø Straße", "łodz ærø straße"},
        {"İstanbul Škoda Ǖ", "istanbul skoda u"},
        {"Ἀθῆναι ΣΟΦΙΑ", "αθηναι σοφια"},
        {"한국어 日本", "한국어 日本"},
        {"ANA.PEREZ@Gmail.com 611 22 33 44", "ana.perez@gmail.com 611 22 33 44"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(searchFolded(c.text), c.folded) << c.text;
        EXPECT_EQ(transliterated(c.text), c.folded) << c.text;
    }
}

TEST(SearchFoldingTest, BytesThatAreNotUtf8AreLeftOut) {
    EXPECT_EQ(searchFolded("Ana\xFF P\xC3"), "ana p");
}

}  // namespace

// What the folder does without ICU (ASCII, eight bytes at a time, and the two-byte characters it
// keeps) against the transliteration, with the texts at every length around a word's eight bytes
// and the characters that fold to more or fewer bytes than they have.
TEST(SearchFoldingTest, FastPathsFoldAsTheTransliteration) {
    const std::string ascii = "@AZ[`az{ 0-9 ANA.Perez@Example.COM";
    const std::string cases[] = {
        "",
        "A",
        "Ana",
        "Ana Pé",
        "GARCÍA",
        "Pérez Gómez",
        "abonado12@example.com",
        "Áá\xCC\x81xÉé",             // composed, and an accent as a mark of two bytes
        "e\xE2\x83\x97 Ḉ",           // a mark of three bytes; a letter with two marks
        "Straße STRASSE ẞ ﬁn",       // ß stays; the capital ẞ lowers to it; the ligature stays
        "ȺȺȺȺȺȺȺȺȺ Ⱦ",               // capitals of two bytes that lower to three
        "\xE0\xB3\x8B\xE0\xB3\x8B",  // a Kannada vowel sign whose decomposition keeps six bytes
        "ĲØŒÐÞ Ωμ Привет Ёж",
        "𝐀𝐁 😀 한국",
    };
    for (const std::string& text : cases) {
        EXPECT_EQ(searchFolded(text), transliterated(text)) << text;
    }
    for (std::size_t length = 0; length <= ascii.size(); ++length) {
        const std::string prefix = ascii.substr(0, length);
        EXPECT_EQ(searchFolded(prefix), transliterated(prefix)) << prefix;
        EXPECT_EQ(searchFolded(prefix + "Ñ"), transliterated(prefix + "Ñ")) << prefix;
        EXPECT_EQ(searchFolded("Ñ" + prefix), transliterated("Ñ" + prefix)) << prefix;
    }
}

// Every character of two bytes, each folded twice in a row by one folder (the second time from
// what it kept of the first), against the transliteration of each. Four differ, on purpose: the
// three whose decomposition is another character without marks stay themselves, and a capital
// sigma lowers to σ wherever it stands, where the transliteration writes ς at the end of a word.
TEST(SearchFoldingTest, EveryTwoByteCharacterFoldsAsTheTransliteration) {
    const std::map<UChar32, std::string> different = {
        {0x0374, "\u0374"}, {0x037E, "\u037E"}, {0x0387, "\u0387"}, {0x03A3, "σ"}};
    std::string text;
    std::string expected;
    for (UChar32 c = 0x80; c < 0x800; ++c) {
        std::string character;
        icu::UnicodeString(c).toUTF8String(character);
        text += character + character + ' ';
        const auto known = different.find(c);
        expected += known == different.end() ? transliterated(character + character)
                                             : known->second + known->second;
        expected += ' ';
    }
    std::string folded;
    SearchFolder().append(text, folded);
    EXPECT_EQ(folded, expected);
}

// In a room of any size the folder writes inside it, and gives either no folding or the whole
// one; with room enough, the whole one. The rooms are heap blocks of their exact size, so that
// the address sanitizer sees a byte written past one.
TEST(SearchFoldingTest, WritesInsideTheRoomItIsGiven) {
    for (const std::string text : {"", "Ana", "abonado12@example.com", "Pérez Gómez", "ȺȺB",
                                   "\xE0\xB3\x8B e\xE2\x83\x97 😀"}) {
        const std::string whole = searchFolded(text);
        bool fitted = false;
        for (std::size_t size = 0; size <= 2 * text.size() + 8; ++size) {
            SearchFolder folder;
            const auto room = std::make_unique<char[]>(size);
            if (char* const end = folder.write(text, room.get(), room.get() + size)) {
                EXPECT_EQ(std::string(room.get(), end), whole) << text << " in " << size;
                fitted = true;
            }
        }
        EXPECT_TRUE(fitted) << text;
    }
}
