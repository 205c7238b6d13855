// SPDX-License-Identifier: Apache-2.0
#include "tests/server/support/CollectionForms.h"

#include "model/sepa/CollectionDays.h"
#include "model/sepa/TargetCalendar.h"

namespace collectionForms {

nlohmann::json creditor(std::int64_t idCentro, const std::string& titular,
                        const std::string& identificador, const std::string& iban,
                        const std::string& bic) {
    // Every inner pair begins with a string, so nlohmann::json builds an object and not an array.
    // An empty bic is sent as an empty member, not left out.
    return {{"idCentro", std::to_string(idCentro)},
            {"titular", titular},
            {"identificadorAcreedor", identificador},
            {"iban", iban},
            {"bic", bic}};
}

// Like the creditor's bic, an empty referencia still travels as a member.
nlohmann::json mandate(std::int64_t idAbonado, const std::string& titular, const std::string& iban,
                       const std::string& referencia, const std::string& fechaFirma) {
    return {{"idAbonado", std::to_string(idAbonado)},
            {"titular", titular},
            {"iban", iban},
            {"referencia", referencia},
            {"fechaFirma", fechaFirma}};
}

// Months are not padded: June goes as "6", not "06".
nlohmann::json remittance(std::int64_t idCentro, std::int64_t mes, std::int64_t anio,
                          const std::string& fechaCobro) {
    return {{"idCentro", std::to_string(idCentro)},
            {"mes", std::to_string(mes)},
            {"anio", std::to_string(anio)},
            {"fechaCobro", fechaCobro}};
}

// Worked out anew on each call from the local day, so two calls on either side of midnight may
// differ.
std::string earliestCollectionDate() {
    return sepa::dayText(sepa::targetBusinessDaysAfter(sepa::localToday(), 2));
}

// A chrono month converts only to unsigned, hence the two casts; January is 1.
int currentMonth() { return static_cast<int>(static_cast<unsigned>(sepa::localToday().month())); }
int currentYear() { return static_cast<int>(sepa::localToday().year()); }

}  // namespace collectionForms
