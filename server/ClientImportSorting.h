// SPDX-License-Identifier: Apache-2.0
#pragma once
// The rows of an import sorted into new clients, clients the centre has already and rows that
// cannot be stored. Surnames, name and date of birth tell one person only where both sides give
// the date; the e-mail address always does. A new row's mandate reference, when given, must be
// one no mandate of the centre and no earlier row has. Two rows of one import that are one person:
// the later is refused, naming the earlier.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "model/ClientImport.h"
#include "server/ClientImportCheck.h"
#include "server/domain/Entries.h"

// A row with what is known of it before the centre's clients are looked at.
struct CheckedImportRow {
    std::optional<ImportFault> fault;
    std::string emailKey;  // empty when the row has no e-mail address
    // Surnames, name and date of birth (PersonKey.h); empty when the row gives no date of
    // birth, which is then known by its e-mail address alone.
    std::string personKey;
    std::string_view referencia;  // the row's own, empty when it asks for a new one
};

// The checked rows refer to the texts of `rows`, which must outlive them.
std::vector<CheckedImportRow> checkImportRows(const std::vector<ClientImportRow>& rows);

// Texts hashed alike as strings or views, so that a view finds a string.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
        return std::hash<std::string_view>{}(text);
    }
};

// The centre's clients by their e-mail addresses and by who they are, and its mandates'
// references.
class KnownClients {
public:
    void add(const ClientView& client);
    // The id of the client the row names; 0 when none.
    std::int64_t match(const CheckedImportRow& row) const;

    // A reference one of the centre's mandates has.
    void addReference(std::string reference);
    bool hasReference(std::string_view reference) const;

private:
    std::unordered_map<std::string, std::int64_t> byEmail_;
    std::unordered_map<std::string, std::int64_t> byPerson_;
    std::unordered_set<std::string, TextHash, std::equal_to<>> references_;
};

// Each row's result, numbered from 1, with the counts; new rows without their ids yet.
ClientImportResult sortImport(const std::vector<CheckedImportRow>& rows, const KnownClients& known);
