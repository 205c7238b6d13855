// SPDX-License-Identifier: Apache-2.0
#include "services/MandateService.h"

#include "services/FlagExchange.h"
#include "services/RequestFrame.h"

// Turns each mandate operation into one FrameRequest carrying the acting user; saving and fetching
// share readMandate, while deleting yields just a flag.
Loaded<Mandate> MandateService::putMandate(UserId idUser, const Mandate& mandate) {
    return RequestFrame::load(
        FrameRequest::with(api::saveMandate, mandate.jsonRepresentation()).actingUser(idUser),
        readMandate);
}

Loaded<Mandate> MandateService::getMandate(ClientId idClient, UserId idUser) {
    // A 404 answer ends as failed(404); no answer at all ends as failed(0).
    return RequestFrame::load(FrameRequest::to(api::getMandate, {idClient}).actingUser(idUser),
                              readMandate);
}

bool MandateService::deleteMandate(ClientId idClient, UserId idUser) {
    return flagExchange(FrameRequest::to(api::cancelMandate, {idClient}).actingUser(idUser));
}
