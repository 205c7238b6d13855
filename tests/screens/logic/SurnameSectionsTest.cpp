// SPDX-License-Identifier: Apache-2.0
// The alphabetical grouping shared by the clients and payments lists: keys are first
// user-perceived characters, canonically equivalent keys are one, keys in code point order,
// clients in the order given inside a section.

#include "screens/logic/SurnameSections.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Clients are shared pointers, so the tests can check that a section holds the very instance it
// was given and not a copy. The first name matters only where surnames repeat.
ClientRef client(const std::string& apellidos, const std::string& nombre = "Ana") {
    return std::make_shared<Client>(nombre, apellidos, "", "", "", "", "", "", "600111222", Date{});
}

// The first name is added to tell apart clients with the same surname. A key with no section makes
// at() throw, which fails the test.
std::vector<std::string> surnamesIn(const SurnameSections& sections, const std::string& key) {
    std::vector<std::string> surnames;
    for (const ClientRef& c : sections.wordsDictionary.at(key))
        surnames.push_back(c->apellidos + "/" + c->nombre);
    return surnames;
}

// Surnames and the keys of their sections.
const struct {
    // The same surname may be spelled with composed letters or with separate marks, which are
    // different bytes.
    const char* apellidos;
    const char* key;
} kKeys[] = {
    {"Pérez García", "P"},
    {"pérez", "p"},
    {"Ávila", "\u00C1"},                 // composed
    {"A\u0301vila", "\u00C1"},           // decomposed: one character, composed key
    {"N\u0303u\u00F1ez", "\u00D1"},      // N + combining tilde
    {"e\u0301\u0302x", "\u00E9\u0302"},  // two marks: the whole cluster, composed as far as it goes
    {"\u00D1\u00FA\u00F1ez", "\u00D1"},  // a letter with an accent before another
    {"P\u0903x", "P\u0903"},             // a spacing mark belongs to the letter before it
    {"a\u200D\u00F1", "a\u200D"},        // so does a zero-width joiner
    {"\U0001F468\u200D\U0001F469 Ruiz", "\U0001F468\u200D\U0001F469"},  // joined pictographs
    {"\u1112\u1161\u11AB Kim", "\uD55C"},                               // Hangul jamo: one syllable
    {"\u212Bngstr\u00F6m", "\u00C5"},  // a single code point whose NFC form is another
    {"\u06001a", "\u06001"},           // a prepended sign joins the character after it
    {"\U0001F1EA\U0001F1F8 Ruiz", "\U0001F1EA\U0001F1F8"},  // a flag: two code points
    {"\r\nX", "\r\n"},
    {" Pérez", " "},
    {"Z", "Z"},
    {"", ""},
};

// Case is kept, so "Pérez" and "pérez" have different keys, and an empty surname has an empty key.
TEST(SurnameSectionKeyTest, TheKeyIsTheFirstUserPerceivedCharacterInItsComposedForm) {
    for (const auto& c : kKeys) {
        SCOPED_TRACE(c.apellidos);
        EXPECT_EQ(surnameSectionKey(c.apellidos), c.key);
    }
}

TEST(SurnameSectionsTest, EachClientIsInTheSectionOfItsKey) {
    std::vector<ClientRef> clients;
    // Clients are made in the order of the table, so clients[i] belongs to kKeys[i] in the loop
    // below.
    for (const auto& c : kKeys) clients.push_back(client(c.apellidos));
    SurnameSections sections;
    sections.generateWordsDictionary(clients);
    for (std::size_t i = 0; i < clients.size(); ++i) {
        SCOPED_TRACE(kKeys[i].apellidos);
        // find leaves the dictionary as it is, where the [] operator would add an empty section
        // for a missing key.
        const auto section = sections.wordsDictionary.find(kKeys[i].key);
        // Fatal, because the section is dereferenced next.
        ASSERT_NE(section, sections.wordsDictionary.end());
        // Some rows share a key, such as both spellings of Ávila, so the section is only required
        // to contain this client, not to hold it alone.
        EXPECT_THAT(section->second, ::testing::Contains(clients[i]));
    }
}

TEST(SurnameSectionsTest, CapitalsComeBeforeSmallLettersAndAccentedLettersLast) {
    const std::vector<ClientRef> clients = {client("Zapata"), client("alonso"), client("Ávila"),
                                            client("Pérez"), client("Prieto")};
    SurnameSections sections;
    sections.generateWordsDictionary(clients);
    // Code point order, not a dictionary's: P is U+0050, Z is U+005A, a is U+0061 and Á is U+00C1.
    // That puts alonso after Zapata, and Ávila last.
    EXPECT_THAT(sections.wordsSection, ElementsAre("P", "Z", "a", "\u00C1"));
    EXPECT_THAT(surnamesIn(sections, "P"), ElementsAre("Pérez/Ana", "Prieto/Ana"));
    ASSERT_EQ(sections.numberOfSections(), 4);
    EXPECT_EQ(sections.titleForHeaderInSection(3), "\u00C1");
    EXPECT_EQ(sections.numberOfRowsInSection(0), 2);
}

// Álvarez, Ávila and Águila are deliberately not in alphabetical order: a section does not sort
// its clients, so a caller that wants them sorted must pass them that way.
TEST(SurnameSectionsTest, ComposedAndDecomposedAccentsShareOneSectionInTheOrderGiven) {
    const std::vector<ClientRef> clients = {client("A\u0301lvarez", "Luis"), client("Ávila", "Eva"),
                                            client("A\u0301guila", "Sara")};
    SurnameSections sections;
    sections.generateWordsDictionary(clients);
    EXPECT_THAT(sections.wordsSection, ElementsAre("\u00C1"));
    ASSERT_EQ(sections.numberOfRowsInSection(0), 3);
    EXPECT_EQ(sections.clientAt(0, 0), clients[0]);
    EXPECT_EQ(sections.clientAt(0, 1), clients[1]);
    EXPECT_EQ(sections.clientAt(0, 2), clients[2]);
}

// The sections are P, R and p, in that order, so index 1 is R. It holds the first, third and fifth
// clients given, with Zoe still before Adrián.
TEST(SurnameSectionsTest, SectionsKeepTheClientsGivenInTheirOrderAndShareTheInstances) {
    // Same surnames, first names in reverse order: the order given stays.
    const std::vector<ClientRef> clients = {client("Ruiz", "Zoe"), client("pérez"),
                                            client("Romero", "Berta"), client("Pérez"),
                                            client("Ruiz", "Adrián")};
    SurnameSections sections;
    sections.generateWordsDictionary(clients);
    EXPECT_THAT(sections.wordsSection, ElementsAre("P", "R", "p"));
    EXPECT_THAT(surnamesIn(sections, "R"), ElementsAre("Ruiz/Zoe", "Romero/Berta", "Ruiz/Adrián"));
    EXPECT_EQ(sections.clientAt(1, 0).get(), clients[0].get());
    EXPECT_EQ(sections.clientAt(1, 2).get(), clients[4].get());
    // Adding up the lists shows that no client was dropped or put in two sections.
    int grouped = 0;
    for (const auto& [key, list] : sections.wordsDictionary)
        grouped += static_cast<int>(list.size());
    EXPECT_EQ(grouped, 5);
}

// The space is U+0020, below every letter, and it is not trimmed from the surname: it becomes a
// key and a title of its own.
TEST(SurnameSectionsTest, ASurnameBeginningWithASpaceComesBeforeTheLetters) {
    SurnameSections sections;
    sections.generateWordsDictionary(std::vector<ClientRef>{client("Abad"), client(" Pérez")});
    EXPECT_THAT(sections.wordsSection, ElementsAre(" ", "A"));
    EXPECT_EQ(sections.titleForHeaderInSection(0), " ");
}

// An empty key would come first in plain code point order, so it is an exception to the sorting.
// The key stays "" in wordsSection and in the dictionary; only the title is replaced by "Sin
// apellidos".
TEST(SurnameSectionsTest, ClientsWithoutSurnamesHaveTheLastSectionOfTheirOwn) {
    const std::vector<ClientRef> clients = {client("", "Eva"), client("Ñu"), client("Abad"),
                                            client("", "Luis")};
    SurnameSections sections;
    sections.generateWordsDictionary(clients);
    EXPECT_THAT(sections.wordsSection, ElementsAre("A", "\u00D1", ""));
    EXPECT_EQ(sections.titleForHeaderInSection(2), "Sin apellidos");
    EXPECT_THAT(surnamesIn(sections, ""), ElementsAre("/Eva", "/Luis"));
}

TEST(SurnameSectionsTest, RegroupingStartsAfreshAndNoClientsGiveNoSections) {
    SurnameSections sections;
    sections.generateWordsDictionary(std::vector<ClientRef>{client("Abad"), client("Bravo")});
    // The second call must clear both the list of keys and the dictionary; if either kept the
    // first call's contents, A and B would still be there.
    sections.generateWordsDictionary(std::vector<ClientRef>{client("Cano")});
    EXPECT_THAT(sections.wordsSection, ElementsAre("C"));
    EXPECT_EQ(sections.wordsDictionary.size(), 1u);
    // The vector's type is spelled out because payments can be grouped too, and bare braces would
    // not say which is meant.
    sections.generateWordsDictionary(std::vector<ClientRef>{});
    EXPECT_EQ(sections.numberOfSections(), 0);
    EXPECT_TRUE(sections.wordsDictionary.empty());
}

// With one section of one row, section 1 and row 1 are the first positions past the end. They
// answer with 0, a null client or an empty title instead of failing, and so does the row count for
// a negative section.
TEST(SurnameSectionsTest, PositionsOutsideTheSectionsHoldNothing) {
    SurnameSections sections;
    sections.generateWordsDictionary(std::vector<ClientRef>{client("Abad")});
    EXPECT_EQ(sections.numberOfRowsInSection(1), 0);
    EXPECT_EQ(sections.numberOfRowsInSection(-1), 0);
    EXPECT_EQ(sections.clientAt(0, 1), nullptr);
    EXPECT_EQ(sections.clientAt(1, 0), nullptr);
    EXPECT_EQ(sections.titleForHeaderInSection(1), "");
}

// A section keeps the order of the payments: Ruiz stays before Romero, although Gómez came between
// them and has the section before theirs.
TEST(SurnameSectionsTest, PaymentsAreGroupedByTheirClientsInThePaymentsOrder) {
    const std::vector<PaymentRef> payments = {Payment::make(0, client("Ruiz", "Eva"), 3, 2019),
                                              Payment::make(0, client("Gómez"), 3, 2019),
                                              Payment::make(0, client("Romero", "Luis"), 3, 2019)};
    SurnameSections sections;
    sections.generateWordsDictionary(payments);
    EXPECT_THAT(sections.wordsSection, ElementsAre("G", "R"));
    EXPECT_THAT(surnamesIn(sections, "R"), ElementsAre("Ruiz/Eva", "Romero/Luis"));
    // A payment's idAbonado holds the client itself, not a number, so this checks that the row
    // shares the third payment's instance.
    EXPECT_EQ(sections.clientAt(1, 1), payments[2]->idAbonado);
}

TEST(SurnameSectionsTest, ARowReadsSurnamesCommaFirstName) {
    EXPECT_EQ(SurnameSections::rowText(*client("Pérez García", "Ana")), "Pérez García, Ana");
    // The comma stays even when there are no surnames before it.
    EXPECT_EQ(SurnameSections::rowText(*client("", "Eva")), ", Eva");
}

}  // namespace
