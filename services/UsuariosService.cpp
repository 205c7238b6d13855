// SPDX-License-Identifier: Apache-2.0
#include "services/UsuariosService.h"

#include "model/IdAnswer.h"
#include "model/SignInAnswer.h"
#include "services/RequestFrame.h"

UserRef UsuariosService::createUser(const UserRef& user, std::string* setupToken) {
    if (setupToken) setupToken->clear();
    return RequestFrame::exchange(
        FrameRequest::with(api::createUser, user->jsonRepresentation()), user,
        {.answered =
             [setupToken](UserRef&, const HttpResponse& response) {
                 if (setupToken && response.status == 200)
                     *setupToken = sessionTokenIn(response.body);
             },
         .failed = [](UserRef& created) { created->idUsuario = 0; }},
        readIdUsuarioAnswer, [](UserRef& created, std::int64_t id) { created->idUsuario = id; });
}
