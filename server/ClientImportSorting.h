// SPDX-License-Identifier: Apache-2.0
#pragma once
// The rows of an import sorted into new clients, clients the centre has already and rows that
// cannot be stored. Surnames, name and date of birth tell one person only where both sides give
// the date; the e-mail address always does. Two rows of one import that are one person: the later
// is refused, naming the earlier.

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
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
};

std::vector<CheckedImportRow> checkImportRows(const std::vector<ClientImportRow>& rows);

// The centre's clients by their e-mail addresses and by who they are.
class KnownClients {
public:
    void add(const ClientView& client);
    // The id of the client the row names; 0 when none.
    std::int64_t match(const CheckedImportRow& row) const;

private:
    std::unordered_map<std::string, std::int64_t> byEmail_;
    std::unordered_map<std::string, std::int64_t> byPerson_;
};

// Each row's result, numbered from 1, with the counts; new rows without their ids yet.
ClientImportResult sortImport(const std::vector<CheckedImportRow>& rows, const KnownClients& known);
