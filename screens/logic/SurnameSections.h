// SPDX-License-Identifier: Apache-2.0
#pragma once
// The alphabetical sections of the clients lists (clients, and the clients inside payments): one
// section per first user-perceived character of the surnames, keys in code point order.

#include "model/Client.h"
#include "model/Payment.h"

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Section keys in display order: by the bytes of their UTF-8 NFC forms, which is the order of
// their code points (Z before a, a before Á); the empty key, of the clients without surnames,
// last.
struct SectionKeyOrder {
    bool operator()(const std::string& a, const std::string& b) const {
        if (a.empty() != b.empty()) return b.empty();
        return a < b;
    }
};

// The section key of a surname: its first grapheme cluster, unchanged in case and accents, in
// NFC so that composed and decomposed forms of one letter give one key. Empty for an empty text.
std::string surnameSectionKey(std::string_view apellidos);

class SurnameSections {
public:
    // The header of the section of the clients without surnames.
    static constexpr std::string_view noSurnameHeader = "Sin apellidos";

    // Section key -> the clients of that section, in the order they were given.
    std::map<std::string, std::vector<ClientRef>, SectionKeyOrder> wordsDictionary;
    // The keys of wordsDictionary, each once, in display order; section i is wordsSection[i].
    std::vector<std::string> wordsSection;

    // Regroups from scratch: one pass over the clients, then the keys in order.
    void generateWordsDictionary(std::span<const ClientRef> clients);
    // The same for the clients a search kept (ClientSearch::matching), in their order.
    void generateWordsDictionary(std::span<const ClientRef* const> clients);
    // The same for the clients inside the payments, in the payments' order.
    void generateWordsDictionary(std::span<const PaymentRef> payments);
    // Lets go of every client. A screen does this before it drops its own list, so that the
    // clients are freed together with that list, in the order they were made.
    void clear();

    int numberOfSections() const { return static_cast<int>(wordsSection.size()); }
    // The clients under the section's key; 0 when there is no such section.
    int numberOfRowsInSection(int section) const;
    // The section's header: its key, or noSurnameHeader for the empty key.
    std::string titleForHeaderInSection(int section) const;
    // The client at that row of that section (the shared instance); empty outside the sections.
    ClientRef clientAt(int section, int row) const;

    // A row's text: surnames, comma and space, first name ("Pérez García, Ana").
    static std::string rowText(const Client& client);

private:
    template <class Records, class ClientOf>
    void group(const Records& records, ClientOf clientOf);
    const std::vector<ClientRef>* sectionClients(int section) const;
};
