// SPDX-License-Identifier: Apache-2.0
#include "screens/logic/MandateTexts.h"

#include "model/sepa/ReturnReason.h"

namespace {

// Makes the texts shown for a mandate and its holder, and the file name of its printed form. The
// functions keep no state and don't fail: a state or return code they don't know is shown as it is
// stored.
std::string_view trimmed(std::string_view text) {
    constexpr std::string_view blanks = " \t\n\v\f\r";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::string stateWord(const std::string& estado) {
    if (estado == "activo") return "Activo";
    if (estado == "anulado") return "Anulado";
    if (estado == "caducado") return "Caducado";
    return estado;
}

}  // namespace

std::string mandateStateText(const Mandate& mandate) {
    std::string text = stateWord(mandate.estado);
    if (mandate.motivo) {
        // A null reason means the code isn't in the table, and the code itself is shown.
        const sepa::ReturnReason* reason = sepa::findReturnReason(*mandate.motivo);
        text += ": " + (reason ? std::string(reason->words) : *mandate.motivo);
    }
    return text;
}

std::string fullName(const Client& client) {
    const std::string_view nombre = trimmed(client.nombre);
    const std::string_view apellidos = trimmed(client.apellidos);
    std::string name(nombre);
    // The space goes in only between two parts that aren't empty, so a client without surnames
    // gets no trailing blank.
    if (!name.empty() && !apellidos.empty()) name += ' ';
    name += apellidos;
    return name;
}

std::string mandateFileName(std::string_view reference) {
    std::string name = "mandato-";
    for (const char c : reference) {
        // The test is by byte, so a two-byte UTF-8 letter such as "É" becomes "--".
        const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '.';
        name += kept ? c : '-';
    }
    return name + ".pdf";
}
