// SPDX-License-Identifier: Apache-2.0
#include "services/UsuariosService.h"

#include "model/IdAnswer.h"
#include "services/RequestFrame.h"

UserRef UsuariosService::createUser(UserRef user) {
    return RequestFrame::exchange(
        FrameRequest::with(api::createUser, user->jsonRepresentation()), user,
        {.failed = [](UserRef& created) { created->idUsuario = 0; }}, readIdUsuarioAnswer,
        [](UserRef& created, std::int64_t id) { created->idUsuario = id; });
}
