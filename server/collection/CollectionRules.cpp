// SPDX-License-Identifier: Apache-2.0
#include "server/collection/CollectionRules.h"

#include <string>

#include "model/PasswordRule.h"
#include "model/sepa/Bic.h"
#include "model/sepa/CollectionDays.h"
#include "model/sepa/CreditorIdentifier.h"
#include "model/sepa/Iban.h"
#include "model/sepa/SepaText.h"
#include "model/sepa/TargetCalendar.h"

namespace {

Refusal badMember(const char* key, const char* why) {
    return Refusal::invalid(std::string("member \"") + key + "\" " + why);
}

// A holder's name: at most 70 characters, at least one of them one the bank's file takes.
std::optional<Refusal> refusedHolder(const char* key, const std::string& name) {
    if (codePointCount(name) > holderNameLimit) {
        return badMember(key, "must have at most 70 characters");
    }
    // The converted text is only tested here: the name is kept as it was given.
    if (sepa::sepaText(name, holderNameLimit).empty()) {
        return badMember(key, "must hold a letter or a digit");
    }
    return std::nullopt;
}

// The IBAN normalised in place; a refusal when its check digits or its shape are wrong.
std::optional<Refusal> refusedIban(const char* key, std::string& iban) {
    // Normalised before the test, so that an IBAN typed with spaces passes; the caller's record
    // keeps the normalised form.
    iban = sepa::normalizedIban(iban);
    if (!sepa::isValidIban(iban)) {
        return badMember(key, "must be an IBAN with right check digits");
    }
    return std::nullopt;
}

}  // namespace

// Works on its own copy of the record and returns it normalised, or refuses at the first wrong
// member, so later ones go unreported.
Outcome<CreditorData> checkedCreditorData(CreditorData data) {
    if (auto refused = refusedHolder("titular", data.titular)) return *refused;
    // normalizedIban serves here to remove spaces and give upper case, as it does for the BIC
    // below.
    data.identificadorAcreedor = sepa::normalizedIban(data.identificadorAcreedor);
    if (!sepa::isValidCreditorIdentifier(data.identificadorAcreedor)) {
        return badMember("identificadorAcreedor",
                         "must be a creditor identifier with right check digits");
    }
    if (auto refused = refusedIban("iban", data.iban)) return *refused;
    data.bic = sepa::normalizedIban(data.bic);
    if (!data.bic.empty() && !sepa::isValidBic(data.bic)) {
        return badMember("bic", "must be empty or a BIC of 8 or 11 characters");
    }
    return data;
}

// The reference, unlike the IBAN, is tested as it stands and not normalised.
Outcome<MandateEntry> checkedMandate(MandateEntry mandate) {
    if (auto refused = refusedHolder("titular", mandate.titular)) return *refused;
    if (auto refused = refusedIban("iban", mandate.iban)) return *refused;
    if (!mandate.referencia.empty() && !sepa::isSepaIdentifier(mandate.referencia)) {
        return badMember("referencia",
                         "must be empty or 1 to 35 letters, digits or / - ? : ( ) . , ' +");
    }
    return mandate;
}

std::optional<Refusal> refusedCollectionDate(std::chrono::year_month_day date,
                                             std::chrono::year_month_day today) {
    if (!sepa::isTargetBusinessDay(date)) {
        return badMember("fechaCobro", "must be a TARGET business day");
    }
    // Today itself does not count: from a Thursday with no holiday near, the two days are Friday
    // and Monday, so Monday is the earliest date taken.
    const std::chrono::year_month_day earliest = sepa::targetBusinessDaysAfter(today, 2);
    if (std::chrono::sys_days(date) < std::chrono::sys_days(earliest)) {
        return Refusal::invalid(
            "member \"fechaCobro\" must be at least two TARGET business days after today: " +
            sepa::dayText(earliest) + " or later");
    }
    return std::nullopt;
}

// The lapse day itself already counts as lapsed: last used on 10 May 2024, a mandate still holds
// on 9 May 2027 and has lapsed on 10 May 2027.
bool hasLapsed(std::chrono::year_month_day lastUse, std::chrono::year_month_day today) {
    // Adding months keeps the day number, so 29 February 2024 gives 29 February 2027, which is not
    // ok(); the last day of that month plus one is then taken.
    const std::chrono::year_month_day lapse = lastUse + std::chrono::months(36);
    // 29 February three years on is 1 March.
    const std::chrono::sys_days lapseDay =
        lapse.ok() ? std::chrono::sys_days(lapse)
                   : std::chrono::sys_days(lapse.year() / lapse.month() / std::chrono::last) +
                         std::chrono::days(1);
    return std::chrono::sys_days(today) >= lapseDay;
}
