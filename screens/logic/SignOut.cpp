// SPDX-License-Identifier: Apache-2.0
#include "screens/logic/SignOut.h"

#include "model/StoredSession.h"
#include "services/CredentialsService.h"
#include "services/RequestFrame.h"

#include <optional>
#include <string>

namespace {

void logout(UserId user, std::optional<std::string> session) {
    CredentialsService::logout(user, std::move(session));
    // A 401 says the session had ended already: nothing is left to end, and the way back to the
    // login screen a refused session takes is the one signing out takes anyway.
    RequestFrame::takeSessionRefusal();
}

}  // namespace

void signOut() {
    if (StoredSession::token().empty()) return;
    const CredentialsRef user = StoredSession::readUser();
    logout(UserId(user ? user->idUsuario : 0), std::nullopt);
    StoredSession::forgetToken();
}

void endUnstoredSession(const Credentials& session) {
    if (!session.token.empty()) logout(UserId(session.idUsuario), session.token);
}
