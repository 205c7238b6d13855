// SPDX-License-Identifier: Apache-2.0
#include "screens/LoadedFees.h"

#include "screens/LoadFailure.h"
#include "services/ReceiptsService.h"

std::optional<std::vector<ReceiptRef>> feesOrAlert(UserId user,
                                                   const std::vector<ClientId>& clients,
                                                   ViewController* screen) {
    // One entry is added per client, in order, so fees[i] belongs to clients[i] as clientsCsv
    // requires.
    std::vector<ReceiptRef> fees;
    fees.reserve(clients.size());
    for (const ClientId client : clients) {
        Loaded<ReceiptRef> fee = ReceiptsService::getReceiptForUser(user, client);
        if (fee) {
            fees.push_back(std::move(*fee));
        } else if (fee.notFound()) {
            // The empty pointer holds the client's place: with no fee for the second of three
            // clients, the result is fee, null, fee.
            fees.push_back(nullptr);
        } else {
            showLoadFailure(screen, fee.status());
            // Stops at the first real failure and drops the fees gathered so far; an empty list of
            // clients gives an empty vector instead.
            return std::nullopt;
        }
    }
    return fees;
}
