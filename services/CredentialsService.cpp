#include "services/CredentialsService.h"

#include "model/IdAnswer.h"
#include "services/RequestFrame.h"

namespace {

const AnswerHandling<CredentialsRef> idZeroOnFailure = {
    .failed = [](CredentialsRef& credentials) { credentials->idUsuario = 0; },
};

}  // namespace

CredentialsRef CredentialsService::login(CredentialsRef credentials) {
    return RequestFrame::exchange(
        FrameRequest::with(api::login, credentials->jsonRepresentation()), credentials,
        idZeroOnFailure, readIdUsuarioAnswer,
        [](CredentialsRef& result, std::int64_t id) { result->idUsuario = id; });
}

CredentialsRef CredentialsService::createCredentials(CredentialsRef credentials) {
    return RequestFrame::exchange(
        FrameRequest::with(api::createCredentials, credentials->jsonRepresentation())
            .actingUser(UserId(credentials->idUsuario)),
        credentials, idZeroOnFailure);
}
