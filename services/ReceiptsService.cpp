// SPDX-License-Identifier: Apache-2.0
#include "services/ReceiptsService.h"

#include "services/FlagExchange.h"
#include "services/RequestFrame.h"

#include <utility>

bool ReceiptsService::createReceipt(UserId idUser, const ReceiptRef& receipt) {
    return flagExchange(
        FrameRequest::with(api::createReceipt, receipt->jsonRepresentation()).actingUser(idUser));
}

Loaded<ReceiptRef> ReceiptsService::getReceiptForUser(UserId idUser, ClientId idClient) {
    Loaded<ReceiptRef> fee = RequestFrame::load(
        FrameRequest::to(api::getReceiptForUser, {idClient}).actingUser(idUser), readReceipt);
    // The answer's own client id, if any, is not taken: the fee keeps the one asked for.
    if (fee) (*fee)->idAbonado = idClient.value;
    return fee;
}
