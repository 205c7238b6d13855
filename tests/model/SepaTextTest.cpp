// SPDX-License-Identifier: Apache-2.0
#include "model/sepa/SepaText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Checks how sepaText turns free text into the limited SEPA character set and how isSepaIdentifier
// judges a finished identifier. The first converts and shortens whatever it is given; the second
// changes nothing and only answers yes or no. This helper states the allowed characters
// independently of the code under test.
bool inSepaSet(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               std::string("/-?:().,'+ ").find(c) != std::string::npos;
    });
}

TEST(SepaText, Transliterated) {
    struct Case {
        const char* text;
        const char* sepa;
    };
    // Dropped signs must not leave double spaces: "Müller & Hijos" loses the & and the two spaces
    // around it become one.
    const Case cases[] = {
        {"Ñúñez Çelik Müller & Hijos", "Nunez Celik Muller Hijos"},
        {"José Ángel O'Neill-Pérez (hijo)", "Jose Angel O'Neill-Perez (hijo)"},
        {"ÀÉÎÕÜ àéîõü ÇçÑñ", "AEIOU aeiou CcNn"},
        {"1ª planta, nº 3", "1a planta, no 3"},
        {"Zoë 日本 Smith ☃", "Zoe Smith"},
        {"  Ana \t Pérez\nGarcía  ", "Ana Perez Garcia"},
        {"Ana\xc2\xa0P\xc3\xa9rez", "Ana Perez"},  // a no-break space
        {"\xff\xfe"
         "Ana",
         "Ana"},  // bytes that are not UTF-8
        {"a/b-c?d:e(f)g.h,i'j+k", "a/b-c?d:e(f)g.h,i'j+k"},
        {"€ & # @ * _ ; ! \" % $", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(sepa::sepaText(c.text, 140), c.sepa) << c.text;
}

TEST(SepaText, CutToTheLimit) {
    std::string longText;
    while (longText.size() < 300) longText += "Cuota enero 2027 Centro Deportivo Ñandú Peñalara ";
    // The source is only a little over 300 bytes, so a limit of 1000 cuts nothing and gives the
    // full text that the shorter one must begin with.
    const std::string whole = sepa::sepaText(longText, 1000);
    ASSERT_GT(whole.size(), 140u);
    const std::string cut = sepa::sepaText(longText, 140);
    EXPECT_LE(cut.size(), 140u);
    EXPECT_GE(cut.size(), 139u);  // at most a space trimmed off its end
    EXPECT_EQ(whole.substr(0, cut.size()), cut);
    EXPECT_TRUE(inSepaSet(cut)) << cut;
    EXPECT_NE(cut.back(), ' ');

    // Two bytes a letter in UTF-8, one once written: cut on the letters, not on the bytes.
    std::string accents;
    for (int i = 0; i < 200; ++i) accents += "é";
    EXPECT_EQ(sepa::sepaText(accents, 140), std::string(140, 'e'));
    // Seven characters would be "Centro " with its space; the space is trimmed and six remain.
    EXPECT_EQ(sepa::sepaText("Centro Deportivo", 7), "Centro");
    EXPECT_EQ(sepa::sepaText("Centro", 0), "");
}

TEST(SepaText, Identifiers) {
    struct Case {
        std::string text;
        bool valid;
    };
    // Thirty-five characters is the longest accepted. A slash may stand inside, but not first,
    // last or doubled, and a space is refused although sepaText keeps it.
    const Case cases[] = {
        {"CENTRO-12-REM-7", true},
        {"A/B", true},
        {"a?b:c(d).e,f'g+h", true},
        {std::string(35, 'A'), true},
        {std::string(36, 'A'), false},
        {"", false},
        {"/ABC", false},
        {"ABC/", false},
        {"A//B", false},
        {"A B", false},
        {"AÑB", false},
        {"A&B", false},
        {"A_B", false},
    };
    for (const Case& c : cases) EXPECT_EQ(sepa::isSepaIdentifier(c.text), c.valid) << c.text;
}

}  // namespace
