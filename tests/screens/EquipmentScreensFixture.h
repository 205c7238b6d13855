// SPDX-License-Identifier: Apache-2.0
#pragma once
// What the equipment list, details and reservation screen tests share: a signed-in user 7 whose
// centre is 3, the wire samples, and the way from the list to an item's details.

#include "model/Equipment.h"
#include "platform/DateText.h"
#include "screens/controllers/EquipmentDetailsViewController.h"
#include "screens/controllers/EquipmentListViewController.h"
#include "tests/screens/ScreenTestFixture.h"
#include "tests/support/WireSamples.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace samples;

inline Date localTime(std::string_view text) {
    return parseDate(text, DatePattern::dayAndTime).value();
}

class EquipmentScreensFixture : public ScreenTestFixture {
protected:
    static constexpr std::int64_t kUser = 7;
    static constexpr std::int64_t kCenter = 3;
    static constexpr const char* kCenterPath = "/api/centros/usuario/7";
    static constexpr const char* kListPath = "/api/equipamiento/centro/3";

    EquipmentScreensFixture() {
        storeSession(kUser, "gestor@centro.es", "clave");
        backend.on("GET", kCenterPath).reply(200, centerJson(kCenter).dump());
    }

    void answerList(const Json& items) { backend.on("GET", kListPath).reply(200, items.dump()); }
    void answerClient(std::int64_t id, const std::string& apellidos, const std::string& nombre) {
        backend.on("GET", "/api/abonados/" + std::to_string(id))
            .reply(200, clientJson(id, apellidos, nombre).dump());
    }

    EquipmentListViewController* openList() {
        openScene(QStringLiteral("EquipmentListViewController"));
        return driver().topScreenAs<EquipmentListViewController>();
    }
    EquipmentListViewController* list() {
        const auto stack = driver().navigation()->viewControllers();
        return stack.isEmpty() ? nullptr
                               : qobject_cast<EquipmentListViewController*>(stack.front());
    }

    // Opens the list and taps the item's row; the details screen on top, or nullptr.
    EquipmentDetailsViewController* openDetailsOf(int row) {
        if (!openList()) return nullptr;
        driver().tapRow("tableView", {0, row});
        return driver().topScreenAs<EquipmentDetailsViewController>();
    }

    // The reservation rows of the details on top, section by section: the section's title when
    // it has one, then its rows.
    // A reservation row read as one line: its span (the detail), then its client (the text).
    static QString rowLine(const TableViewCellContent& content) {
        return content.detailText + QStringLiteral(": ") + content.text;
    }
    QStringList reservationLines() {
        QStringList lines;
        auto* table = driver().widget<TableView>("reservationsTable");
        if (!table) return lines;
        for (int section = 0; section < table->numberOfSections(); ++section) {
            if (!table->headerTitle(section).isEmpty()) lines << table->headerTitle(section);
            for (int row = 0; row < table->numberOfRowsInSection(section); ++row)
                lines << rowLine(table->contentForRowAt({section, row}));
        }
        return lines;
    }
};
