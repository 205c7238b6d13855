// SPDX-License-Identifier: Apache-2.0
#include "services/UsuariosService.h"

#include "model/IdAnswer.h"
#include "model/SignInAnswer.h"
#include "services/RequestFrame.h"

// Posts the user and spreads the answer over the record and two optional outputs. Both outputs are
// reset first, so a call that gets no answer leaves no token or flag from an earlier one.
UserRef UsuariosService::createUser(const UserRef& user, std::string* setupToken,
                                    bool* emailTaken) {
    if (setupToken) setupToken->clear();
    if (emailTaken) *emailTaken = false;
    return RequestFrame::exchange(
        FrameRequest::with(api::createUser, user->jsonRepresentation()), user,
        {.answered =
             [setupToken, emailTaken](UserRef&, const HttpResponse& response) {
                 // The status is tested because a token counts just when the user was created.
                 if (setupToken && response.status == 200)
                     *setupToken = sessionTokenIn(response.body);
                 if (emailTaken && response.status == 409) *emailTaken = true;
             },
         .failed = [](UserRef& created) { created->idUsuario = 0; }},
        readIdUsuarioAnswer, [](UserRef& created, std::int64_t id) { created->idUsuario = id; });
}
