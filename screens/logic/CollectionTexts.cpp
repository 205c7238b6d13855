// SPDX-License-Identifier: Apache-2.0
#include "screens/logic/CollectionTexts.h"

#include <cstdio>

#include "model/sepa/MonthlyFeeText.h"
#include "model/sepa/ReturnReason.h"
#include "model/sepa/TargetCalendar.h"
#include "screens/logic/MoneyTexts.h"

namespace {

// Builds the Spanish wording of the direct-debit screens from payments, remittances and debits,
// and converts between points in time and calendar days. The functions keep no state: row texts,
// details and messages are joined from shared pieces for short days, euro amounts and capitalised
// words. The conversions go through ISO day text, so the platform's date functions decide the time
// zone.
std::string capitalised(std::string_view word) {
    std::string text(word);
    // Shifts an ASCII letter alone, 'e' (101) to 'E' (69); a word that starts with a multi-byte
    // UTF-8 character stays unchanged.
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 32);
    return text;
}

}  // namespace

std::chrono::year_month_day dayOf(Date date) {
    // If the text does not parse, the result is the zero date 0/0/0, for which ok() is false.
    return parseIsoDay(formatDate(date, DatePattern::day)).value_or(std::chrono::year_month_day{});
}

Date startOf(std::chrono::year_month_day day) {
    // A day that does not parse gives a default Date, so callers cannot tell that failure from a
    // real result.
    return parseDate(isoDayText(day), DatePattern::day).value_or(Date{});
}

std::string shortDayText(std::chrono::year_month_day day) {
    return std::to_string(static_cast<unsigned>(day.day())) + "/" +
           std::to_string(static_cast<unsigned>(day.month())) + "/" +
           std::to_string(static_cast<int>(day.year()));
}

std::string paymentRowNote(const Payment& payment) {
    // The remittance is tested first, so a payment that has one shows its day even when its method
    // is "domiciliacion".
    if (payment.enRemesa) return " · en remesa " + shortDayText(*payment.enRemesa);
    if (payment.metodo == "domiciliacion") return " · domiciliación";
    return {};
}

std::chrono::year_month_day defaultCollectionDay(std::chrono::year_month_day today) {
    return sepa::targetBusinessDaysAfter(today, 2);
}

std::string remittanceRowText(const Remittance& remittance) {
    return capitalised(sepa::spanishMonthName(static_cast<int>(remittance.mes))) + " " +
           std::to_string(remittance.anio) + " · cobro " + shortDayText(remittance.fechaCobro);
}

std::string remittanceRowDetail(const Remittance& remittance) {
    // The singular is for exactly 1; 0 takes the plural, "0 recibos".
    std::string text = std::to_string(remittance.numeroAdeudos) +
                       (remittance.numeroAdeudos == 1 ? " recibo · " : " recibos · ") +
                       euroCents(remittance.total) + " · " + capitalised(remittance.estado);
    if (remittance.devueltos > 0)
        text += " · " + std::to_string(remittance.devueltos) +
                (remittance.devueltos == 1 ? " devuelto" : " devueltos");
    return text;
}

std::string debitStateText(const Debit& debit) {
    if (debit.estado != "devuelto") return capitalised(debit.estado);
    if (!debit.motivo) return "Devuelto";
    // A code the table does not know comes back as a null pointer, and the code itself is then
    // shown.
    const sepa::ReturnReason* reason = sepa::findReturnReason(*debit.motivo);
    return "Devuelto: " + (reason ? std::string(reason->words) : *debit.motivo);
}

std::string remittanceFileName(std::int64_t month, std::int64_t year) {
    char name[32];
    // The arguments swap places: month comes first in the call, year first in the name, so names
    // of four-digit years sort by date. The usual name takes 18 characters plus the terminator,
    // and snprintf cuts a longer one at the buffer's end.
    std::snprintf(name, sizeof name, "remesa-%04lld-%02lld.xml", static_cast<long long>(year),
                  static_cast<long long>(month));
    return name;
}

std::string remittanceSavedMessage(const Remittance& made, const std::string& path) {
    return "Remesa de " + std::to_string(made.numeroAdeudos) +
           (made.numeroAdeudos == 1 ? " recibo, " : " recibos, ") + euroCents(made.total) +
           ", guardada en " + path;
}

std::string remittanceRefusalText(int status) {
    // The two known statuses have their own explanation; whatever else arrives falls through to
    // the general request to try again.
    if (status == 400)
        return "La fecha de cobro debe ser un día hábil TARGET al menos dos días hábiles después "
               "de hoy";
    if (status == 409)
        return "No se puede hacer la remesa: faltan los datos de cobro del centro o no hay "
               "recibos que incluir";
    return "No se ha podido hacer la remesa. Inténtelo de nuevo";
}
