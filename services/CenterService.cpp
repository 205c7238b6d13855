#include "services/CenterService.h"

#include "model/IdAnswer.h"
#include "services/RequestFrame.h"

namespace {

constexpr const char* root = "/api/centros";

const AnswerHandling<CenterRef> idZeroOnFailure = {
    .failed = [](CenterRef& center) { center->idCentro = 0; },
};

}  // namespace

CenterRef CenterService::createCenters(CenterRef center, std::int64_t idUsuario) {
    return RequestFrame::exchange(
        FrameRequest::post({root, "/crear"}, center->jsonRepresentation()).actingUser(idUsuario),
        center, idZeroOnFailure, readIdCentroAnswer,
        [](CenterRef& created, std::int64_t id) { created->idCentro = id; });
}

CenterRef CenterService::getCenter(std::int64_t idUsuario) {
    return RequestFrame::exchange(
        FrameRequest::get({root, "/usuario/", idUsuario}).actingUser(idUsuario), Center::empty(),
        idZeroOnFailure, readCenter);
}
