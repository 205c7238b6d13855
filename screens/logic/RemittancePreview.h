// SPDX-License-Identifier: Apache-2.0
#pragma once
// What a remittance of a month would hold, worked out before it is made from the month's pending
// clients, each one's mandate and fee, and the debits already sent for the month: the clients
// it would include with their amounts and total, and those it would leave out and why, by the
// backend's rules (an active mandate, not in an unreturned debit of the month).

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "model/Client.h"
#include "model/Mandate.h"
#include "model/Receipt.h"
#include "screens/logic/MonthDebits.h"

struct PendingClient {
    ClientRef client;
    std::optional<Mandate> mandate;  // none when the client has none
    ReceiptRef fee;                  // empty when the client has none
};

struct RemittancePreview {
    struct Included {
        std::string name;  // the row text "Pérez García, Ana"
        std::int64_t cents = 0;
    };
    struct Excluded {
        std::string name;
        std::string reason;  // "sin mandato", "mandato anulado", "mandato caducado",
                             // "ya en una remesa", "sin cuota"
    };
    std::vector<Included> included;
    std::vector<Excluded> excluded;
    std::int64_t total = 0;  // cents
};

// `inRemittance`: the clients with an unreturned debit of the month (by client id).
RemittancePreview remittancePreview(const std::vector<PendingClient>& pending,
                                    const std::map<std::int64_t, MonthDebit>& inRemittance);

// A fee's amount in whole cents.
std::int64_t feeCents(const Receipt& fee);
