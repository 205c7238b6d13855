#include "services/CenterService.h"

#include "model/IdAnswer.h"
#include "services/RequestFrame.h"

namespace {

const AnswerHandling<CenterRef> idZeroOnFailure = {
    .failed = [](CenterRef& center) { center->idCentro = 0; },
};

}  // namespace

CenterRef CenterService::createCenters(CenterRef center, UserId idUsuario) {
    return RequestFrame::exchange(
        FrameRequest::with(api::createCenters, center->jsonRepresentation()).actingUser(idUsuario),
        center, idZeroOnFailure, readIdCentroAnswer,
        [](CenterRef& created, std::int64_t id) { created->idCentro = id; });
}

CenterRef CenterService::getCenter(UserId idUsuario) {
    return RequestFrame::exchange(
        FrameRequest::to(api::getCenter, {idUsuario}).actingUser(idUsuario), Center::empty(),
        idZeroOnFailure, readCenter);
}
