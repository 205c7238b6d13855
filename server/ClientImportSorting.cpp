// SPDX-License-Identifier: Apache-2.0
#include "server/ClientImportSorting.h"

#include "server/BirthDate.h"
#include "server/PersonKey.h"
#include "server/storage/EmailKey.h"

// Judges each row of an import and then sorts the rows into new clients, existing ones and errors.
// checkImportRows applies the rules a row must meet alone and derives its comparison keys;
// sortImport then compares those keys with the earlier rows and with KnownClients. That object has
// to be filled with the centre's clients and mandate references first, because its lookups see
// just what was added. References travel as views of the import's own texts from the first step to
// the last.
std::vector<CheckedImportRow> checkImportRows(const std::vector<ClientImportRow>& rows) {
    std::vector<CheckedImportRow> checked;
    checked.reserve(rows.size());
    // Taken once, so that every row is judged against the same day even if midnight passes
    // meanwhile.
    const std::string today = birthDateToday();
    for (const ClientImportRow& row : rows) {
        CheckedImportRow& out = checked.emplace_back();
        out.fault = importFault(row, today);
        // A faulty row keeps its place, with empty keys, because sortImport numbers the rows by
        // position.
        if (out.fault) continue;
        out.referencia = row.referencia;
        if (!row.email.empty()) out.emailKey = emailKey(row.email);
        if (!row.fechaNacimiento.empty()) {
            out.personKey = personKey(row.apellidos, row.nombre, row.fechaNacimiento);
        }
    }
    return checked;
}

void KnownClients::add(const ClientView& client) {
    // The first client listed with a key stands for it.
    if (!client.email.empty()) byEmail_.try_emplace(emailKey(client.email), client.idAbonado);
    // The same condition and argument order as in checkImportRows; if they differed, the two
    // sides' keys would not meet.
    if (!client.fechaNacimiento.empty()) {
        byPerson_.try_emplace(personKey(client.apellidos, client.nombre, client.fechaNacimiento),
                              client.idAbonado);
    }
}

void KnownClients::addReference(std::string reference) { references_.insert(std::move(reference)); }

bool KnownClients::hasReference(std::string_view reference) const {
    return references_.find(reference) != references_.end();
}

// An e-mail address that finds nobody does not end the search: a client who now gives another
// address is still found by surnames, name and date of birth. When the two keys would lead to
// different clients, the e-mail address decides.
std::int64_t KnownClients::match(const CheckedImportRow& row) const {
    if (!row.emailKey.empty()) {
        if (const auto found = byEmail_.find(row.emailKey); found != byEmail_.end()) {
            return found->second;
        }
    }
    if (row.personKey.empty()) return 0;
    const auto found = byPerson_.find(row.personKey);
    return found == byPerson_.end() ? 0 : found->second;
}

namespace {

// Why a new row's given reference cannot be kept, noting it for the rows after when it can;
// empty when it can, or when the row asks for a new one.
std::string referenceFault(std::string_view referencia, std::int64_t fila,
                           const KnownClients& known,
                           std::unordered_map<std::string_view, std::int64_t>& earlier) {
    if (referencia.empty()) return {};
    if (known.hasReference(referencia)) return "otro mandato del centro tiene esa referencia";
    // emplace leaves an entry already there untouched, so found->second is the first row that gave
    // the reference.
    const auto [found, added] = earlier.emplace(referencia, fila);
    if (!added) return "la misma referencia que la fila " + std::to_string(found->second);
    return {};
}

}  // namespace

ClientImportResult sortImport(const std::vector<CheckedImportRow>& rows,
                              const KnownClients& known) {
    ClientImportResult result;
    result.filas.reserve(rows.size());
    // The rows met so far that could be stored, by their keys.
    std::unordered_map<std::string_view, std::int64_t> emails;
    std::unordered_map<std::string_view, std::int64_t> people;
    std::unordered_map<std::string_view, std::int64_t> references;
    for (const CheckedImportRow& row : rows) {
        ClientImportLine& line = result.filas.emplace_back();
        // The size after the insertion, so the first row is 1 and a 0 in `earlier` can mean that
        // no row was found.
        line.fila = static_cast<std::int64_t>(result.filas.size());
        std::int64_t earlier = 0;
        std::string_view campo;
        if (row.fault) {
            line.resultado = "error";
            line.campo = row.fault->campo;
            line.motivo = row.fault->motivo;
            ++result.errores;
            continue;
        }
        if (!row.emailKey.empty()) {
            if (const auto found = emails.find(row.emailKey); found != emails.end()) {
                earlier = found->second;
                campo = "email";
            }
        }
        if (!earlier && !row.personKey.empty()) {
            if (const auto found = people.find(row.personKey); found != people.end()) {
                earlier = found->second;
                campo = "apellidos";
            }
        }
        if (earlier) {
            line.resultado = "error";
            line.campo = campo;
            line.motivo = "la misma persona que la fila " + std::to_string(earlier);
            ++result.errores;
            continue;
        }
        // Noted before the reference is judged, so a later row for the same person is refused even
        // when this one fails on its reference. A row refused above as a repeat adds neither of
        // its keys.
        if (!row.emailKey.empty()) emails.emplace(row.emailKey, line.fila);
        if (!row.personKey.empty()) people.emplace(row.personKey, line.fila);
        line.idAbonado = known.match(row);
        // An existing client's row never reaches referenceFault: its reference is not compared,
        // nor does it block a later row's.
        if (line.idAbonado) {
            line.resultado = "existente";
            ++result.existentes;
        } else if (const std::string why =
                       referenceFault(row.referencia, line.fila, known, references);
                   !why.empty()) {
            line.resultado = "error";
            line.campo = "referencia";
            line.motivo = why;
            ++result.errores;
        } else {
            line.resultado = "nuevo";
            ++result.nuevos;
        }
    }
    return result;
}
