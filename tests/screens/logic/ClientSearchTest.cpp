// SPDX-License-Identifier: Apache-2.0
// Which clients a search keeps: those with the text inside one of their four fields, folded,
// in the order given; a text that runs from one client's fields into the next one's is in
// neither.

#include "screens/logic/ClientSearch.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

ClientRef client(std::int64_t id, const std::string& nombre, const std::string& apellidos,
                 const std::string& phone, const std::string& email) {
    auto made = std::make_shared<Client>(nombre, apellidos, "Calle Mayor 1", "", "", "", "", email,
                                         phone, Date{});
    made->idAbonado = id;
    return made;
}

std::vector<std::int64_t> idsOf(const std::vector<const ClientRef*>& found) {
    std::vector<std::int64_t> ids;
    for (const ClientRef* c : found) ids.push_back((*c)->idAbonado);
    return ids;
}

TEST(ClientSearchTest, KeepsTheClientsWhoseFieldsHoldTheWholeText) {
    ClientSearch search;
    search.index(std::vector<ClientRef>{client(1, "Ana", "Pérez", "600", "ana@x.es"),
                                        client(2, "Luis", "Ávila", "611", "l@x.es"),
                                        client(3, "Eva", "Luis", "622", "eva@x.es")});
    const struct {
        const char* typed;
        std::vector<std::int64_t> ids;
    } cases[] = {
        {"", {1, 2, 3}},
        {"PEREZ", {1}},
        {"avila", {2}},
        {"x.es", {1, 2, 3}},    // every client, each once
        {"luis", {2, 3}},       // a first name and a surname
        {"\nluis", {3}},        // after the end of client 1 it runs into client 2: not there
        {"es\nluis", {}},       // the same, longer
        {"\u0301", {1, 2, 3}},  // folds to nothing, which every client holds
        {"9", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(idsOf(search.matching(c.typed)), c.ids);
    }
}

TEST(ClientSearchTest, GivingOtherClientsSearchesThemAlone) {
    ClientSearch search;
    search.index(std::vector<ClientRef>{client(1, "Ana", "Pérez", "600", "ana@x.es")});
    search.index(std::vector<ClientRef>{client(2, "Luis", "Ávila", "611", "l@x.es")});
    EXPECT_EQ(idsOf(search.matching("a")), std::vector<std::int64_t>{2});
    search.index({});
    EXPECT_TRUE(search.matching("").empty());
    EXPECT_TRUE(search.matching("a").empty());
}

}  // namespace
