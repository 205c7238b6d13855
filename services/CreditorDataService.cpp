// SPDX-License-Identifier: Apache-2.0
#include "services/CreditorDataService.h"

#include "services/FlagExchange.h"
#include "services/RequestFrame.h"

// Reads and saves the creditor data of a centre, one request per call.
Loaded<CreditorData> CreditorDataService::getCreditorData(CenterId idCenter, UserId idUser) {
    return RequestFrame::load(FrameRequest::to(api::getCreditorData, {idCenter}).actingUser(idUser),
                              readCreditorData);
}

Sent CreditorDataService::putCreditorData(UserId idUser, const CreditorData& data) {
    // Keeps the status instead of a bare flag, so the caller can tell a 400 for a refused member
    // from other failures.
    return sentExchange(
        FrameRequest::with(api::saveCreditorData, data.jsonRepresentation()).actingUser(idUser));
}
