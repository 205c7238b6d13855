// SPDX-License-Identifier: Apache-2.0
#include "screens/logic/RemittancePreview.h"

#include <cmath>

#include "screens/logic/SurnameSections.h"

// Splits the pending clients, in their given order, into those a new remittance takes, with their
// cents, and those it leaves out, with the reason. Fees are rounded to cents one by one before
// they are added, so the total is the exact sum of the amounts listed; rounding matters because
// 19.99 * 100 falls just below 1999 as a double.
std::int64_t feeCents(const Receipt& fee) { return std::llround(fee.importe * 100.0); }

namespace {

// The first reason found is the one shown, and the mandate is tested before it is read. No reason
// means there is a fee, which remittancePreview relies on when it reads it.
std::optional<std::string> exclusionOf(const PendingClient& pending, bool inRemittance) {
    if (!pending.mandate) return "sin mandato";
    if (pending.mandate->estado == "anulado") return "mandato anulado";
    if (pending.mandate->estado == "caducado") return "mandato caducado";
    if (inRemittance) return "ya en una remesa";
    if (!pending.fee) return "sin cuota";
    return std::nullopt;
}

}  // namespace

RemittancePreview remittancePreview(const std::vector<PendingClient>& pending,
                                    const std::map<std::int64_t, MonthDebit>& inRemittance) {
    RemittancePreview preview;
    for (const PendingClient& one : pending) {
        std::string name = SurnameSections::rowText(*one.client);
        if (auto reason = exclusionOf(one, inRemittance.contains(one.client->idAbonado))) {
            preview.excluded.push_back({std::move(name), std::move(*reason)});
        } else {
            const std::int64_t cents = feeCents(*one.fee);
            preview.included.push_back({std::move(name), cents});
            preview.total += cents;
        }
    }
    return preview;
}
