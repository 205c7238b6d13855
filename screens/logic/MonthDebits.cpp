// SPDX-License-Identifier: Apache-2.0
#include "screens/logic/MonthDebits.h"

#include "services/RemittancesService.h"

// Lists the centre's remittances, then reads in full those of the month asked for and gathers
// their standing debits by client. The first failed read ends it, with no partial map.
Loaded<std::map<std::int64_t, MonthDebit>> loadMonthDebits(CenterId centre, UserId user,
                                                           std::int64_t month, std::int64_t year) {
    using Result = Loaded<std::map<std::int64_t, MonthDebit>>;
    const auto remittances = RemittancesService::getRemittances(centre, user);
    if (!remittances) return Result::failed(remittances.status());
    std::map<std::int64_t, MonthDebit> debits;
    for (const Remittance& listed : *remittances) {
        if (listed.mes != month || listed.anio != year) continue;
        const auto whole = RemittancesService::getRemittance(listed.idRemesa, user);
        if (!whole) return Result::failed(whole.status());
        for (const Debit& debit : whole->adeudos) {
            // A returned debit leaves no entry of its own; of two standing debits of a client, the
            // last one read is kept.
            if (debit.estado != "devuelto")
                debits[debit.idAbonado] = {debit.importe, whole->fechaCobro};
        }
    }
    return debits;
}
