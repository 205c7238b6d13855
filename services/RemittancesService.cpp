// SPDX-License-Identifier: Apache-2.0
#include "services/RemittancesService.h"

#include "services/FlagExchange.h"
#include "services/RequestFrame.h"

// Creates and reads remittances, fetches their bank files and reports collections and returned
// debits. JSON answers go through RequestFrame::load with a reader for each shape, and the file is
// taken as raw bytes. The two state changes need both a path id and a body, so they fill the
// request in steps and report a Sent.
Loaded<Remittance> RemittancesService::createRemittance(UserId idUser, const Remittance& order) {
    return RequestFrame::load(
        FrameRequest::with(api::createRemittance, order.orderBody()).actingUser(idUser),
        readCreatedRemittance);
}

Loaded<std::vector<Remittance>> RemittancesService::getRemittances(CenterId idCenter,
                                                                   UserId idUser) {
    return RequestFrame::load(
        FrameRequest::to(api::getRemittancesCenter, {idCenter}).actingUser(idUser),
        readRemittances);
}

Loaded<Remittance> RemittancesService::getRemittance(std::int64_t idRemittance, UserId idUser) {
    return RequestFrame::load(
        FrameRequest::to(api::getRemittance, {idRemittance}).actingUser(idUser), readRemittance);
}

Loaded<std::string> RemittancesService::getRemittanceFile(std::int64_t idRemittance,
                                                          UserId idUser) {
    using Result = Loaded<std::string>;
    // load would parse the body as JSON, so the answered hook takes it whole. No answer leaves the
    // starting failed(0); a 409 becomes failed(409).
    return RequestFrame::exchange(
        FrameRequest::to(api::getRemittanceFile, {idRemittance}).actingUser(idUser),
        Result::failed(0), {.answered = [](Result& result, const HttpResponse& response) {
            result = response.status == 200 ? Result(response.body)
                                            : Result::failed(static_cast<int>(response.status));
        }});
}

Sent RemittancesService::markRemittanceCollected(std::int64_t idRemittance, UserId idUser) {
    FrameRequest request = FrameRequest::to(api::markRemittanceCollected, {idRemittance});
    // FrameRequest::to leaves the body empty and FrameRequest::with takes no path pieces, so the
    // body is set by hand, before the request is sent.
    request.body = "{}";
    return sentExchange(request.actingUser(idUser));
}

Sent RemittancesService::returnDebit(std::int64_t idDebit, UserId idUser,
                                     const std::string& reasonCode) {
    FrameRequest request = FrameRequest::to(api::returnDebit, {idDebit});
    request.body = debitReturnBody(reasonCode);
    return sentExchange(request.actingUser(idUser));
}
