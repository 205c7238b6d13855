#pragma once
// What the tests of the clients and payments screens share: backend answers written as the
// backend writes them, and the content of a sectioned table as the user sees it.

#include "screens/toolkit/TableView.h"

#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace client_lists_test {

using nlohmann::json;

inline json clientJson(std::int64_t id, const std::string& apellidos,
                       const std::string& nombre = "Ana") {
    return {
        {"idAbonado", id},
        {"idCentroDeportivo", 3},
        {"nombre", nombre},
        {"apellidos", apellidos},
        {"direccion", "Calle Mayor 1"},
        {"ciudad", "Alcalá de Henares"},
        {"provincia", "Madrid"},
        {"pais", "España"},
        {"codigoPostal", "28801"},
        {"email", "cliente@example.com"},
        {"numeroTelefono", "600111222"},
        {"fechaNacimiento", "1990-05-12"},
    };
}

// The centre lookup answer for a centre with that id.
inline std::string centerAnswer(std::int64_t idCentro) {
    return json{{"idCentro", idCentro},           {"idGestor", 7},
                {"nombreCentro", "Gimnasio Sol"}, {"tipoCentro", "Gimnasio"},
                {"direccion", "Calle Sol 2"},     {"ciudad", "Madrid"},
                {"provincia", "Madrid"},          {"pais", "España"},
                {"codigoPostal", "28013"},        {"privado", true},
                {"numeroTelefono", "910000000"},  {"emailContacto", "info@gimnasiosol.es"}}
        .dump();
}

inline json paymentJson(std::int64_t idPagoAbonado, json client, std::int64_t mes,
                        std::int64_t anio) {
    return {{"idPagoAbonado", idPagoAbonado},
            {"idAbonado", std::move(client)},
            {"mes", mes},
            {"anio", anio}};
}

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
