// SPDX-License-Identifier: Apache-2.0
#include "services/CenterService.h"

#include "model/IdAnswer.h"
#include "services/RequestFrame.h"

namespace {

// Creates and reads the manager's centre. Creating posts the record as JSON and writes the
// answered id back into that same record, while reading parses a new one; both hand their request
// and callbacks to RequestFrame and keep no state between calls.
const AnswerHandling<CenterRef> idZeroOnFailure = {
    .failed = [](CenterRef& center) { center->idCentro = 0; },
};

}  // namespace

CenterRef CenterService::createCenters(const CenterRef& center, UserId idUsuario,
                                       std::optional<std::string> session) {
    FrameRequest request =
        FrameRequest::with(api::createCenters, center->jsonRepresentation()).actingUser(idUsuario);
    // The session is this function's own copy, so it can be moved from; without one the request
    // stays as built.
    if (session) request.withSession(std::move(*session));
    return RequestFrame::exchange(
        request, center, idZeroOnFailure, readIdCentroAnswer,
        [](CenterRef& created, std::int64_t id) { created->idCentro = id; });
}

Loaded<CenterRef> CenterService::getCenter(UserId idUsuario) {
    return RequestFrame::load(FrameRequest::to(api::getCenter, {idUsuario}).actingUser(idUsuario),
                              readCenter);
}
