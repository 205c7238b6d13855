#include "services/ReceiptsService.h"

#include "services/FlagExchange.h"
#include "services/RequestFrame.h"

#include <utility>

namespace {
constexpr const char* root = "/api/cuotas";
}  // namespace

bool ReceiptsService::createReceipt(std::int64_t idUser, ReceiptRef receipt) {
    return flagExchange(
        FrameRequest::post({root, "/crear"}, receipt->jsonRepresentation()).actingUser(idUser));
}

ReceiptRef ReceiptsService::getReceiptForUser(std::int64_t idUser, std::int64_t idClient) {
    // The answer's own client id, if any, is not taken: the fee keeps the one asked for.
    return RequestFrame::exchange(FrameRequest::get({root, "/", idClient}).actingUser(idUser),
                                  std::make_shared<Receipt>(idClient, 0.0, ""), {}, readReceipt,
                                  [](ReceiptRef& fee, ReceiptRef&& read) {
                                      fee->importe = read->importe;
                                      fee->periodicidad = std::move(read->periodicidad);
                                  });
}
