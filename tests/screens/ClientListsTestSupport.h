// SPDX-License-Identifier: Apache-2.0
#pragma once
// What the tests of the clients and payments screens share: the wire samples, and the content of
// a sectioned table as the user sees it.

#include "screens/toolkit/TableView.h"
#include "tests/support/WireSamples.h"

#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace client_lists_test {

using nlohmann::json;
using namespace samples;

struct TableSection {
    QString header;
    QStringList rows;
    friend bool operator==(const TableSection&, const TableSection&) = default;
    friend void PrintTo(const TableSection& section, std::ostream* out) {
        *out << "[" << section.header.toStdString() << ": "
             << section.rows.join(" | ").toStdString() << "]";
    }
};

// Every section's header and every row's main text, as the table shows them.
inline std::vector<TableSection> tableContents(TableView& table) {
    std::vector<TableSection> sections;
    for (int s = 0; s < table.numberOfSections(); ++s) {
        TableSection section{table.headerTitle(s), {}};
        for (int r = 0; r < table.numberOfRowsInSection(s); ++r)
            section.rows << table.contentForRowAt({s, r}).text;
        sections.push_back(section);
    }
    return sections;
}

}  // namespace client_lists_test
