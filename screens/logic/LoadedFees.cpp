// SPDX-License-Identifier: Apache-2.0
#include "screens/logic/LoadedFees.h"

#include "services/ReceiptsService.h"

// Asks the service for one client at a time and stops at the first failure other than not found,
// dropping the fees gathered so far.
Loaded<std::vector<ReceiptRef>> loadFees(UserId user, const std::vector<ClientId>& clients) {
    std::vector<ReceiptRef> fees;
    fees.reserve(clients.size());
    for (const ClientId client : clients) {
        Loaded<ReceiptRef> fee = ReceiptsService::getReceiptForUser(user, client);
        if (fee) {
            fees.push_back(std::move(*fee));
        } else if (fee.notFound()) {
            // The empty pointer keeps the place, so fees[i] belongs to clients[i].
            fees.push_back(nullptr);
        } else {
            return Loaded<std::vector<ReceiptRef>>::failed(fee.status());
        }
    }
    return fees;
}
