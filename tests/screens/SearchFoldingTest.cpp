// The search's folding of a text: small letters without accents, as ICU's transliteration
// "NFD; [:Nonspacing Mark:] Remove; Lower; NFC" gives them, for the letters of people's names.

#include "screens/ClientSearch.h"

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

std::string transliterated(const std::string& text) {
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::Transliterator> fold(icu::Transliterator::createInstance(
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
