// SPDX-License-Identifier: Apache-2.0
#include "services/CredentialsService.h"

#include "model/SignInAnswer.h"
#include "services/FlagExchange.h"
#include "services/RequestFrame.h"

namespace {

// Signs in, creates credentials and signs out. The first two work on the caller's own record:
// success leaves a session token in it when the answer has one, and failure zeroes its id through
// this shared handler. Causes the caller must tell apart come back through optional pointers, set
// from the raw status. Signing out touches no record and gives only a flag.
void idZero(CredentialsRef& credentials) { credentials->idUsuario = 0; }

}  // namespace

CredentialsRef CredentialsService::login(const CredentialsRef& credentials, bool* throttled) {
    const AnswerHandling<CredentialsRef> handling = {
        .answered =
            [throttled](CredentialsRef&, const HttpResponse& response) {
                // Written only on a 429 and never reset, so the caller must set it to false
                // beforehand.
                if (throttled && response.status == 429) *throttled = true;
            },
        .failed = idZero,
    };
    return RequestFrame::exchange(FrameRequest::with(api::login, credentials->jsonRepresentation()),
                                  credentials, handling, readSignInAnswer,
                                  [](CredentialsRef& result, SignInAnswer&& answer) {
                                      result->idUsuario = answer.idUsuario;
                                      result->token = std::move(answer.token);
                                  });
}

CredentialsRef CredentialsService::createCredentials(const CredentialsRef& credentials,
                                                     std::string setupToken, bool* setupRefused,
                                                     bool* emailTaken) {
    // This exchange is given no body reader, so the token is picked out of the raw 200 answer here
    // and the id stays as sent. The two flags are only ever set to true, as in login().
    const AnswerHandling<CredentialsRef> handling = {
        .answered =
            [setupRefused, emailTaken](CredentialsRef& result, const HttpResponse& response) {
                if (response.status == 200) result->token = sessionTokenIn(response.body);
                if (setupRefused && response.status == 401) *setupRefused = true;
                if (emailTaken && response.status == 409) *emailTaken = true;
            },
        .failed = idZero,
    };
    return RequestFrame::exchange(
        FrameRequest::with(api::createCredentials, credentials->jsonRepresentation())
            .actingUser(UserId(credentials->idUsuario))
            .withSession(std::move(setupToken)),
        credentials, handling);
}

bool CredentialsService::logout(UserId idUser, std::optional<std::string> session) {
    FrameRequest request = FrameRequest::with(api::logout, "{}").actingUser(idUser);
    if (session) request.withSession(std::move(*session));
    return flagExchange(request);
}
