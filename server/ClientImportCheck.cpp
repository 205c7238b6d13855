// SPDX-License-Identifier: Apache-2.0
#include "server/ClientImportCheck.h"

#include <algorithm>

#include "model/AmountCents.h"
#include "model/FieldLimits.h"
#include "model/sepa/Iban.h"
#include "model/sepa/Mod97.h"
#include "model/sepa/SepaCharacters.h"
#include "model/sepa/SepaText.h"
#include "platform/DateText.h"
#include "server/BirthDate.h"
#include "server/collection/CollectionRules.h"

namespace {

// Checks one row of a client import and gives the first fault found, as field name and reason, or
// nothing when the row passes. importFault runs the table of text rules, then the email, phone,
// birth date and fee checks, and mandateFault last, so this order decides which fault is told when
// a row has several. The functions share no state and leave the row as it is.
bool isAsciiLetter(char c) { return sepa::isUpperLetter(c) || (c >= 'a' && c <= 'z'); }
bool isAsciiLetterOrDigit(char c) { return isAsciiLetter(c) || sepa::isDigit(c); }

bool isDay(std::string_view text) { return parseDate(text, DatePattern::day).has_value(); }

// Why the IBAN is refused: its check digits, when it has the form of one, or its form.
std::string ibanFault(const std::string& iban) {
    // The length is tested first, so the four characters read after it exist.
    const bool shaped = iban.size() >= 15 && iban.size() <= 34 && sepa::isUpperLetter(iban[0]) &&
                        sepa::isUpperLetter(iban[1]) && sepa::isDigit(iban[2]) &&
                        sepa::isDigit(iban[3]);
    // The check is made with the country code and check digits moved to the end: "AB12345..." is
    // read as "345...AB12". Correct digits leave a remainder of 1.
    const std::optional<int> remainder =
        shaped ? sepa::mod97(iban.substr(4) + iban.substr(0, 4)) : std::nullopt;
    // A remainder of 1 means the check digits agree and isValidIban refused the text for something
    // else, so the general reason is given, as it is when there is no remainder.
    return remainder && *remainder != 1 ? "dígitos de control incorrectos" : "no es un IBAN válido";
}

// One rule for one text field. The member pointer lets a single loop read a different field of the
// row for each rule.
struct TextRule {
    std::string_view campo;
    const std::string ClientImportRow::*member;
    std::size_t limit;
    bool required;
};

// Checked from top to bottom, so a missing nombre is told before a missing apellidos. The first
// column is the field name the fault carries.
constexpr TextRule textRules[] = {
    {"nombre", &ClientImportRow::nombre, fieldlimits::name, true},
    {"apellidos", &ClientImportRow::apellidos, fieldlimits::surnames, true},
    {"email", &ClientImportRow::email, fieldlimits::email, false},
    {"numeroTelefono", &ClientImportRow::numeroTelefono, fieldlimits::phone, true},
    {"direccion", &ClientImportRow::direccion, fieldlimits::address, false},
    {"ciudad", &ClientImportRow::ciudad, fieldlimits::place, false},
    {"codigoPostal", &ClientImportRow::codigoPostal, fieldlimits::postalCode, false},
    {"provincia", &ClientImportRow::provincia, fieldlimits::place, false},
    {"pais", &ClientImportRow::pais, fieldlimits::place, false},
};

ImportFault fault(std::string_view campo, std::string motivo) {
    return {std::string(campo), std::move(motivo)};
}

// A mandate is all or nothing. With its four fields empty the row simply has none; as soon as one
// is filled, iban, titular and fechaFirma are required, while referencia may stay empty. A row
// with only a referencia is thus refused for its iban.
std::optional<ImportFault> mandateFault(const ClientImportRow& row) {
    if (row.iban.empty() && row.titular.empty() && row.referencia.empty() &&
        row.fechaFirma.empty()) {
        return std::nullopt;
    }
    constexpr std::string_view needed = "la domiciliación lo necesita";
    if (row.iban.empty()) return fault("iban", std::string(needed));
    // Only this copy is normalized and checked; the row keeps the text as it was imported.
    const std::string iban = sepa::normalizedIban(row.iban);
    if (!sepa::isValidIban(iban)) return fault("iban", ibanFault(iban));
    if (fieldlimits::isBlank(row.titular)) return fault("titular", std::string(needed));
    if (!fieldlimits::fits(row.titular, holderNameLimit)) {
        return fault("titular", "más de " + std::to_string(holderNameLimit) + " caracteres");
    }
    // A name can be non-blank and within the limit and still leave nothing once turned into SEPA
    // text.
    if (sepa::sepaText(row.titular, holderNameLimit).empty()) {
        return fault("titular", "no tiene ninguna letra ni cifra");
    }
    if (!row.referencia.empty() && !sepa::isSepaIdentifier(row.referencia)) {
        return fault("referencia", "no es una referencia de mandato válida");
    }
    if (row.fechaFirma.empty()) return fault("fechaFirma", std::string(needed));
    if (!isDay(row.fechaFirma)) return fault("fechaFirma", "no es una fecha");
    return std::nullopt;
}

}  // namespace

bool isEmailAddress(std::string_view text) {
    // The pattern's classes have no "@" and its last part no ".": one "@", and after it a name
    // whose last "." has something before it and 2 to 64 letters after it.
    const auto local = [](char c) {
        return isAsciiLetterOrDigit(c) || c == '.' || c == '_' || c == '%' || c == '+' || c == '-';
    };
    const auto domain = [](char c) { return isAsciiLetterOrDigit(c) || c == '.' || c == '-'; };
    const std::size_t at = text.find('@');
    // This is the first "@"; a second one would fall into the host and fail its character test.
    if (at == 0 || at == std::string_view::npos) return false;
    const std::string_view name = text.substr(0, at);
    const std::string_view host = text.substr(at + 1);
    if (!std::all_of(name.begin(), name.end(), local)) return false;
    if (!std::all_of(host.begin(), host.end(), domain)) return false;
    const std::size_t dot = host.rfind('.');
    if (dot == 0 || dot == std::string_view::npos) return false;
    const std::string_view last = host.substr(dot + 1);
    return last.size() >= 2 && last.size() <= 64 &&
           std::all_of(last.begin(), last.end(), [](char c) { return isAsciiLetter(c); });
}

// Accepts digits and spaces after at most one leading "+", with at least one digit: "+34 600"
// passes, while "+", an empty text and "600-1" do not.
bool isPhoneNumber(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    bool digit = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if (c != ' ') {
            return false;
        }
    }
    return digit;
}

std::optional<ImportFault> importFault(const ClientImportRow& row, std::string_view today) {
    for (const TextRule& rule : textRules) {
        const std::string& text = row.*rule.member;
        if (rule.required && fieldlimits::isBlank(text)) return fault(rule.campo, "falta");
        if (!fieldlimits::fits(text, rule.limit)) {
            return fault(rule.campo, "más de " + std::to_string(rule.limit) + " caracteres");
        }
    }
    // Email and fee are optional, so they are checked only when filled. The phone needs no such
    // test, as the table has already refused a blank one.
    if (!row.email.empty() && !isEmailAddress(row.email)) {
        return fault("email", "no es un email válido");
    }
    if (!isPhoneNumber(row.numeroTelefono)) {
        return fault("numeroTelefono", "no es un número de teléfono válido");
    }
    switch (birthDateFault(row.fechaNacimiento, today)) {
        case BirthDateFault::none: break;
        case BirthDateFault::notADay: return fault("fechaNacimiento", "no es una fecha");
        case BirthDateFault::future: return fault("fechaNacimiento", "es posterior a hoy");
    }
    if (!row.cuota.empty() && !parseCents(row.cuota)) {
        return fault("cuota", "no es un importe válido");
    }
    return mandateFault(row);
}
