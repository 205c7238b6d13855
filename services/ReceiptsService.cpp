#include "services/ReceiptsService.h"

#include "services/FlagExchange.h"
#include "services/RequestFrame.h"

#include <utility>

bool ReceiptsService::createReceipt(UserId idUser, ReceiptRef receipt) {
    return flagExchange(
        FrameRequest::with(api::createReceipt, receipt->jsonRepresentation()).actingUser(idUser));
}

ReceiptRef ReceiptsService::getReceiptForUser(UserId idUser, ClientId idClient) {
    // The answer's own client id, if any, is not taken: the fee keeps the one asked for.
    return RequestFrame::exchange(
        FrameRequest::to(api::getReceiptForUser, {idClient}).actingUser(idUser),
        std::make_shared<Receipt>(idClient.value, 0.0, ""), {}, readReceipt,
        [](ReceiptRef& fee, ReceiptRef&& read) {
            fee->importe = read->importe;
            fee->periodicidad = std::move(read->periodicidad);
        });
}
